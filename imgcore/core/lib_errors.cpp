/*
 * Raises and converts failures; rethrowAsLibErr must run inside a catch block, since a bare throw
 * with nothing in flight terminates the program.
 */
#include "imgcore/core/lib_errors.h"

void throwOutOfMemory() {
    throw iXERR(IXERR_MEMORY, nullptr);
}

void rethrowAsLibErr() {
    try {
        throw;
    } catch (const ImageLIB::Err&) {
        throw;
    } catch (const iXERR& e) {
        throw ImageLIB::Err(e.xerr());
    } catch (const std::bad_alloc&) {
        throw ImageLIB::Err(IXERR_MEMORY);
    } catch (const std::length_error&) {
        throw ImageLIB::Err(IXERR_MEMORY);
    }
}
