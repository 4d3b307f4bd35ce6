/*
 * Builds the about box at a fixed size given in dialog units. It holds an OK button that is the
 * default and accepts the dialog, the about bitmap placed at a template position but shown at its
 * own pixel size, and the product line, which is widened to its text when needed. Nothing is read
 * back from the dialog; it only closes through accept.
 */
#include "app/AboutDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

#include "app/DialogUnits.h"
#include "resources/Artwork.h"
#include "resources/CommandIds.h"

namespace {

const char kCaption[] = "about";
const char kProductLine[] = "DjVu Lumenpane Plug-in 1.5  build 33-1";

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setFixedSize(DialogSize(235, 101));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(DialogRect(90, 80, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // A static picture keeps the bitmap's own size.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const QPixmap bitmap = QPixmap::fromImage(LoadBitmapResource(IDB_ABOUT));
    picture->setPixmap(bitmap);
    // The position comes from the template and the size from the bitmap, so a bitmap larger than
    // 105 x 19 units is not scaled down.
    picture->setGeometry(QRect(DialogRect(67, 7, 105, 19).topLeft(), bitmap.size()));

    auto* line = new QLabel(QString::fromLatin1(kProductLine), this);
    QRect geometry = DialogRect(44, 37, 151, 8);
    // This font may run wider than the template's; the text is never cut.
    geometry.setWidth(std::max(geometry.width(), line->sizeHint().width()));
    line->setGeometry(geometry);
}
