#include "platform/pixwerk.h"

#include "core/biofiles.h"

#include <QImageWriter>

namespace Pixwerk {

int ExportPng(const QImage &image, const QString &path)
{
    if (image.isNull())
        return ImageInitFailed;
    if (image.width() <= 0 || image.height() <= 0 || image.format() == QImage::Format_Invalid)
        return HeaderInitFailed;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return OutOfMemory;
    // The same atomic save as the program's own files, with the same
    // temporary names and the same clearing of old leftovers.
    switch (SaveFileAtomically(path, [&rgb](QIODevice &file) { return QImageWriter(&file, "png").write(rgb); })) {
    case SaveResult::Ok:
        return Ok;
    case SaveResult::WriteFailed:
        return ImageWriteFailed;
    case SaveResult::CannotCreate:
    case SaveResult::CannotReplace:
        break;
    }
    return FileCreateFailed;
}

} // namespace Pixwerk
