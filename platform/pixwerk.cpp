#include "platform/pixwerk.h"

#include <QImageWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileCreateFailed;
    QImageWriter writer(&file, "png");
    if (!writer.write(rgb)) {
        file.cancelWriting();
        return ImageWriteFailed;
    }
    if (!file.commit())
        return FileCreateFailed;
    return Ok;
}

} // namespace Pixwerk
