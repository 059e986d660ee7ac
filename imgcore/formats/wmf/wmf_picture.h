// FileView: a read-only view of a whole file. WmfPicture: a Windows or enhanced metafile
// held as our own record list, its frame, and a rendering whose alpha marks what it drew.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

#include "imgcore/core/pixel_types.h"
#include "imgcore/formats/wmf/meta_record.h"
#include "imgcore/formats/wmf/metafile_picture.h"

class FileView {
  public:
    FileView() = default;
    ~FileView() { close(); }
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Maps the file read-only: its bytes, or an empty span (no file, empty, not mappable).
    std::span<const uint8_t> open(const char* path);
    void close();

  private:
    void* m_addr = nullptr;
    size_t m_size = 0;
};

// Signatures that recognise the metafile kinds.
inline constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF" at offset 40
inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;  // at offset 0
inline constexpr size_t kPlaceableHeaderBytes = 22;

class WmfPicture : public MetafilePicture {
  public:
    WmfPicture();
    ~WmfPicture() override;
    WmfPicture(const WmfPicture&) = delete;
    WmfPicture& operator=(const WmfPicture&) = delete;

    // Reads the file's records and frame: 1, or 0 when it is no metafile we can play.
    int load(const char* path) override;
    // The same from bytes in memory.
    int loadBytes(std::span<const uint8_t> bytes) override;
    int free() override;
    // The frame in 0.01 mm (dpi <= 0) or in pixels at dpi; 0 without a picture.
    int size(int& width, int& height, int dpi) const override;
    // Draws the picture into a width x height rendering: 1, or 0 without a picture or when
    // the size is out of bounds or cannot be held.
    int render(int width, int height) override;
    // Pixels of row y of the rendering from x: -1 without a picture, else the count.
    int getPix(int x, int y, int count, RGB32_t* px) const override;

    const QImage& rendering() const { return m_rendering; }

  private:
    std::unique_ptr<MetaPicture> m_meta;
    int m_frameWidth = 0, m_frameHeight = 0;  // 0.01 mm
    QImage m_rendering;                       // ARGB32, top row first
};
