/*
 * Builds the About box once, in its constructor: the icon on the left, two lines of text in the
 * middle and OK on the right. The dialog keeps no state, and OK just closes it through accept().
 */
#include "app/CAboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/art/AppIcon.h"

namespace tv {

namespace {

constexpr int kIconSize = 32;

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About vell");

    auto* icon = new QLabel(this);
    icon->setObjectName("icon128");
    // The ratio picks a pixmap dense enough for the screen: at ratio 2 the 32-unit icon can be
    // drawn with 64 by 64 pixels.
    icon->setPixmap(AppIcon::Load().pixmap(QSize(kIconSize, kIconSize), devicePixelRatio()));
    auto* name = new QLabel("Tessel Veller Version " TV_VERSION, this);
    name->setTextFormat(Qt::PlainText);
    auto* line = new QLabel("A painting program for pen tablets and the mouse", this);
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(line);
    // Takes up the spare height, so that both lines stay level with the icon's top.
    text->addStretch();

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* button = new QVBoxLayout;
    button->addWidget(ok);
    button->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text);
    layout->addSpacing(24);
    layout->addLayout(button);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tv
