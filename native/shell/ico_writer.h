#pragma once

#include <QByteArray>
#include <QList>

class QImage;

namespace lonta::shell {

// A Windows icon file holding the given square images (up to 256 pixels),
// each stored as PNG, as Windows Vista and later read them. Empty when an
// image is unusable.
QByteArray icoFromImages(const QList<QImage>& images);

} // namespace lonta::shell
