// Serves /pics/NAME as a picture of a fixed size on 127.0.0.1 and prints its port.
//
//   download-bench-server [BYTES]
#include <httplib.h>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::size_t size = argc > 1 ? std::stoul(argv[1]) : 200 * 1024;
    std::string picture(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        picture[i] = static_cast<char>(i * 7 % 251);

    httplib::Server server;
    server.Get(R"(/pics/.*)", [&](const httplib::Request&, httplib::Response& out) {
        out.set_content(picture, "image/jpeg");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return 1;
    std::cout << port << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
