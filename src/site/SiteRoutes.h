#pragma once

#include <cstddef>

namespace httplib {
class Server;
}

namespace brisklet::site {

// The site's pages on `server`: the start page, the tutorial and the two gallery pages. A
// request whose body is over `bodyBound` bytes, or does not state its length, is refused
// before any of its body is read.
void route(httplib::Server& server, std::size_t bodyBound);

} // namespace brisklet::site
