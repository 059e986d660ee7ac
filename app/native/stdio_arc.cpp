/*
 * Passes archive writes on to stdio and turns short writes into exceptions.
 */
#include "app/native/stdio_arc.h"

#include <cerrno>
#include <system_error>

int32_t StdioWriteArc::read(void*, int32_t) {
    JQ::throwError(JQ::errMalformed);
}

int32_t StdioWriteArc::write(const void* source, int32_t n) {
    if (n < 0) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    // A zero length skips fwrite. errno may still be 0 after a short write, so EIO stands in.
    if (n > 0 && std::fwrite(source, 1, static_cast<size_t>(n), file_) != static_cast<size_t>(n))
        throw std::system_error(errno ? errno : EIO, std::generic_category(), "write");
    return n;
}
