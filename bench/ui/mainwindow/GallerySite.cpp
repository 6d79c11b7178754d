// Serves the built-in gallery site on 127.0.0.1 for the baseline programs; prints its port and
// runs until its standard input closes.
#include "site/BuiltInSite.h"

#include <iostream>
#include <string>

int main() {
    brisklet::site::BuiltInSite site;
    auto port = site.start(0);
    if (!port) {
        std::cerr << port.error().description << std::endl;
        return 1;
    }
    std::cout << *port << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
