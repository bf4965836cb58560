#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The image-export library: writes a picture's image as a PNG file.
namespace Pixwerk {

enum Result : int {
    Ok = 0,
    OutOfMemory = 1,       // the image could not be copied
    ImageInitFailed = 2,   // the picture holds no image
    HeaderInitFailed = 3,  // the image has no usable size or format
    FileCreateFailed = 4,  // the file could not be created or replaced
    ImageWriteFailed = 5,  // the PNG data could not be written
};

// Writes the image to path, replacing any file of that name (a symbolic link
// itself, not the file it names) only when the whole PNG was written. Returns
// one of the codes above.
int ExportPng(const QImage &image, const QString &path);

// ExportPng in its two halves, so the encoding can run apart from the
// writing (on another thread, while the files are still written one after
// the other): EncodePng makes the PNG bytes of an image, WritePng writes them
// and gives the result ExportPng would have given for that image and path.
struct Encoded
{
    int result = ImageInitFailed; // Ok, or the failure that stopped the encoding
    QByteArray bytes;
};
Encoded EncodePng(const QImage &image);
int WritePng(const Encoded &png, const QString &path);

} // namespace Pixwerk
