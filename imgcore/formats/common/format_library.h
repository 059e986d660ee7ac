// FormatLibrary: a codec library (libtiff, libpng, libjpeg) opened the first time its format is
// read or written, not linked: a program that reads only JPEG files never maps libtiff nor the
// half-dozen libraries behind it, and starts that much sooner. Each format fills its table of
// entry points once, all together (tiff_api.h, png_api.h, jpeg_api.h); a library or an entry
// point that cannot be found raises ImageLIB::Err IXERR_PROGRAM whose text names it.
#pragma once

class FormatLibrary {
  public:
    // Opens `soname` (kept open for the life of the process); raises when it cannot.
    explicit FormatLibrary(const char* soname);

    // Sets `fn` to the library's function `name`; raises when the library has none.
    template <typename Fn>
    void bind(Fn& fn, const char* name) const {
        fn = reinterpret_cast<Fn>(symbol(name));
    }

  private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
};
