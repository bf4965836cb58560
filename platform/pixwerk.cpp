#include "platform/pixwerk.h"

#include "core/safefile.h"

#include <QBuffer>
#include <QImageWriter>

#include <new>

namespace Pixwerk {

namespace {

// The colours of an image when it has at most 256 of them, else none. Runs
// of equal pixels are looked up once, so a drawing of flat colours costs
// little more than one pass over its pixels.
QList<QRgb> exactPalette(const QImage &rgb)
{
    QList<QRgb> palette;
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QRgb last = line[0] ^ 1u;
        for (int x = 0; x < width; ++x) {
            if (line[x] == last)
                continue;
            last = line[x];
            if (!palette.contains(last)) {
                if (palette.size() == 256)
                    return {};
                palette.append(last);
            }
        }
    }
    return palette;
}

} // namespace

Encoded EncodePng(const QImage &image)
{
    if (image.isNull())
        return {ImageInitFailed, {}};
    if (image.width() <= 0 || image.height() <= 0 || image.format() == QImage::Format_Invalid)
        return {HeaderInitFailed, {}};
    try {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        if (rgb.isNull())
            return {OutOfMemory, {}};
        // An image of at most 256 colours is written with an exact palette:
        // smaller and quicker to compress than 24-bit pixels, and the same picture.
        const QList<QRgb> palette = exactPalette(rgb);
        const QImage out = palette.isEmpty() ? rgb : rgb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
        if (out.isNull())
            return {OutOfMemory, {}};
        Encoded png{Ok, {}};
        QBuffer buffer(&png.bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(out))
            png.result = ImageWriteFailed;
        return png;
    } catch (const std::bad_alloc &) {
        return {OutOfMemory, {}};
    }
}

int WritePng(const Encoded &png, const QString &path)
{
    // The failures of the image itself come before any file is touched.
    if (png.result != Ok && png.result != ImageWriteFailed)
        return png.result;
    // The same atomic save as the program's own files, with the same
    // temporary names and the same clearing of old leftovers. A file that
    // cannot be created is reported as such even when the encoding failed; a
    // link standing under the file's name is replaced, not written through.
    const auto write = [&png](QIODevice &file) {
        return png.result == Ok && file.write(png.bytes) == png.bytes.size();
    };
    switch (SaveFileAtomically(path, write, AtLink::Replace).failedStep) {
    case SaveStep::None:
        return Ok;
    case SaveStep::Write:
    case SaveStep::Sync:
        return ImageWriteFailed;
    case SaveStep::Create:
    case SaveStep::Replace:
        break;
    }
    return FileCreateFailed;
}

int ExportPng(const QImage &image, const QString &path)
{
    return WritePng(EncodePng(image), path);
}

} // namespace Pixwerk
