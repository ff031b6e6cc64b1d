/*
 * Shows fixed instructions beside a picture, with OK as the only button. Each line of the two text
 * tables becomes a label of its own in one column, so a step is added or reworded in the tables
 * alone.
 */
#include "app/CQuickCBGuide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/BitmapLabel.h"
#include "resources/ResourceIds.h"

namespace tv {

namespace {

// The two groups of steps; the second starts a little apart from the first.
constexpr const char* kAddSteps[] = {
    "Add Custom Brush:",
    "1. Open Brush Selector",
    "2. Click any brush button",
    "3. Click Add in the custom brush area",
    "The custom brush uses previous brush as template.",
};
constexpr const char* kTuneSteps[] = {
    "Tune Custom Brush and Store Settings:",  "1. Select a custom brush",
    "2. Open Brush Setting Window",           "3. Adjust the settings",
    "4. Clilck update in the Brush Selector",
};

}  // namespace

// The customized flags ask for a title bar without the usual close button. OK ends the guide, and
// so does Escape, which QDialog handles itself.
CQuickCBGuide::CQuickCBGuide(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Custom Brush Guide");

    auto* steps = new QVBoxLayout;
    steps->setSpacing(3);
    for (const char* text : kAddSteps) {
        steps->addWidget(new QLabel(text, this));
    }
    // Added to the normal spacing, it sets the second heading apart from the last line of the
    // first group.
    steps->addSpacing(8);
    for (const char* text : kTuneSteps) {
        steps->addWidget(new QLabel(text, this));
    }

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* left = new QVBoxLayout;
    // The equal stretches above and below centre the picture in the height left over, with OK at
    // the bottom.
    left->addStretch();
    left->addWidget(new BitmapLabel(kBrushGuideBitmap, this));
    left->addStretch();
    left->addWidget(ok, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(14);
    layout->addLayout(left);
    layout->addLayout(steps);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tv
