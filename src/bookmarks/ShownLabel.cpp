#include "bookmarks/ShownLabel.h"

#include <QStringView>

namespace {

constexpr int kShownEnd = kShownLabelLimit / 3;
const QChar kEllipsis(0x2026);

}  // namespace

QString ShownLabel(const QString& label) {
    if (label.size() <= kShownLabelLimit) return label;
    // Only the end is searched for the target, so the work stays bounded however long the label is.
    const QStringView end = QStringView(label).right(kShownEnd);
    const qsizetype hash = end.lastIndexOf(QLatin1Char('#'));
    qsizetype tail = hash < 0 ? kShownEnd : kShownEnd - hash;
    qsizetype head = kShownLabelLimit - 1 - tail;
    // Neither cut splits a character made of two UTF-16 units.
    if (label.at(head).isLowSurrogate()) --head;
    if (label.at(label.size() - tail).isLowSurrogate()) --tail;
    return label.left(head) + kEllipsis + label.right(tail);
}
