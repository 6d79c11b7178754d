// Lays a fresh album database where the program will look for it, at build and install
// time. An existing database is never touched.
#include "albumdb/Database.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " PATH/DADIRidu.mdb\n";
        return 2;
    }
    auto created = brisklet::albumdb::createAlbumDatabase(argv[1]);
    if (!created) {
        std::cerr << created.error().description << '\n';
        return 1;
    }
    std::cout << (*created ? "Created " : "Kept the existing ") << argv[1] << '\n';
    return 0;
}
