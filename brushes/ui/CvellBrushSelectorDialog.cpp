/*
 * Builds the brush window and keeps the marked button, the working brush and the custom records in
 * step. A choice made by a press, at the start, after Add or after Delete goes through
 * SelectBrush, which copies the record into the working brush and then runs the callback. Add and
 * Update copy the other way, from the working brush into a record. An id minus the first id of its
 * range is the slot number, both in the button array and in the library.
 */
#include "brushes/ui/CvellBrushSelectorDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>

#include <utility>

#include "canvas/PenState.h"
#include "canvas/Prompter.h"

namespace tv {

namespace {

// The window is laid out in dialog units of the classic 8-point dialog font: four units across
// are six pixels, eight units down are thirteen. Rounded to the nearest pixel.
int DialogX(int units) { return (units * 6 + 2) / 4; }
// Adding half the divisor before dividing rounds to nearest: 14 units give (14 * 13 + 4) / 8 = 186
// / 8 = 23 pixels.
int DialogY(int units) { return (units * 13 + 4) / 8; }
QRect DialogRect(int x, int y, int width, int height) {
    return QRect(DialogX(x), DialogY(y), DialogX(width), DialogY(height));
}

constexpr int kWindowWidthUnits = 121;
constexpr int kWindowHeightUnits = 177;
// Cutting this much off the bottom hides the custom brushes and their commands.
constexpr int kCustomAreaHeight = 130;

// The brush buttons stand in rows of five, 35 pixels apart across and 30 down.
constexpr int kButtonsPerRow = 5;
constexpr int kLayoutMargin = 5;
constexpr int kLayoutStepX = 35;
constexpr int kLayoutStepY = 30;
constexpr int kCustomButtonsTop = 200;

}  // namespace

CvellBrushSelectorDialog::CvellBrushSelectorDialog(BrushLibrary& brushes, PenState& workingBrush,
                                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_brushes(brushes),
      m_workingBrush(workingBrush),
      m_prompter(prompter) {
    setWindowTitle(kCaption);
    setModal(false);
    // Both sets of buttons must exist before the SelectBrush call at the end, which changes the
    // pictures and enables or disables Update and Delete. No callback is set by then, so that
    // first choice is not reported.
    CreateBrushButtons();
    CreateCommandButtons();
    m_windowWidth = DialogX(kWindowWidthUnits);
    m_fullHeight = DialogY(kWindowHeightUnits);
    // 177 units are 288 pixels, and 288 - 130 = 158. The show button ends at 150 and stays
    // visible; the custom title at 167 and the custom buttons at 200 are cut off.
    m_shortHeight = m_fullHeight - kCustomAreaHeight;
    ApplyHeight();
    // The program starts with "2B Pencil".
    SelectBrush(kFirstBuiltinId + kStartBrushSlot);
}

// Makes one button per slot, with ids counting up from firstId, and stores them in buttons, which
// must have room for count pointers. Each button is a child of the window, which deletes it. It
// also keeps a reference to its record, so the records must stay in place as long as the buttons
// live.
void CvellBrushSelectorDialog::CreateButtonRow(
    int count, int firstId, int top, const std::function<const CvellBrush&(int slot)>& brushOf,
    CvellBrushButton** buttons) {
    int left = kLayoutMargin;
    for (int slot = 0; slot < count; ++slot) {
        auto* button = new CvellBrushButton(
            firstId + slot, brushOf(slot), [this](int id) { SelectBrush(id); }, this);
        button->move(left, top);
        buttons[slot] = button;
        // Slot 4 is the last of the first row (4 % 5 == 4), so slot 5 starts again at the left
        // margin, 30 pixels lower.
        if (slot % kButtonsPerRow == kButtonsPerRow - 1) {
            top += kLayoutStepY;
            left = kLayoutMargin;
        } else {
            left += kLayoutStepX;
        }
    }
}

void CvellBrushSelectorDialog::CreateBrushButtons() {
    // The lambda has to name its reference return type. A deduced type would be a copy, and the
    // button would be left with a reference to a record that no longer exists.
    CreateButtonRow(
        kBuiltinBrushCount, kFirstBuiltinId, kLayoutMargin,
        [this](int slot) -> const CvellBrush& { return m_brushes.GetBuiltinBrush(slot); },
        m_builtinButtons.data());
    for (CvellBrushButton* button : m_builtinButtons) {
        button->setToolTip(QString::fromStdString(button->GetBrush().GetName()));
    }
    CreateButtonRow(
        kCustomBrushCount, kFirstCustomId, kCustomButtonsTop,
        [this](int slot) -> const CvellBrush& { return m_brushes.GetCustomBrush(slot); },
        m_customButtons.data());
    for (CvellBrushButton* button : m_customButtons) {
        // The kind in the record decides whether a slot is free, so a slot the library already
        // holds as filled takes presses from the start.
        button->SetEmpty(button->GetBrush().GetKind() == EmptySlot);
        button->setToolTip(CustomSlotTip(button->GetBrush()));
    }
}

void CvellBrushSelectorDialog::CreateCommandButtons() {
    m_showCustomButton = new QPushButton(kShowCustomCaption, this);
    m_showCustomButton->setGeometry(DialogRect(40, 78, 77, 14));
    connect(m_showCustomButton, &QPushButton::clicked, this,
            &CvellBrushSelectorDialog::OnShowCustomBrush);

    auto* title = new QLabel(kCustomBrushName, this);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    title->setGeometry(DialogRect(0, 103, kWindowWidthUnits, 11));

    m_addButton = new QPushButton("Add", this);
    m_addButton->setGeometry(DialogRect(7, 160, 34, 14));
    connect(m_addButton, &QPushButton::clicked, this, &CvellBrushSelectorDialog::OnAddCustomBrush);
    m_updateButton = new QPushButton("Update", this);
    m_updateButton->setGeometry(DialogRect(44, 160, 34, 14));
    connect(m_updateButton, &QPushButton::clicked, this,
            &CvellBrushSelectorDialog::OnUpdateCustomBrush);
    m_deleteButton = new QPushButton("Delete", this);
    m_deleteButton->setGeometry(DialogRect(81, 160, 34, 14));
    connect(m_deleteButton, &QPushButton::clicked, this,
            &CvellBrushSelectorDialog::OnDeleteCustomBrush);
    // The buttons act on a click only, never on Enter: Enter would otherwise reach the first.
    for (QPushButton* button : {m_showCustomButton, m_addButton, m_updateButton, m_deleteButton}) {
        button->setAutoDefault(false);
    }
}

QString CvellBrushSelectorDialog::CustomSlotTip(const CvellBrush& brush) {
    return brush.GetKind() == EmptySlot ? kFreeSlotTip : kCustomBrushName;
}

// Replaces the earlier callback; an empty function turns the report off, since SelectBrush tests
// it before the call.
void CvellBrushSelectorDialog::SetBrushChangedCallback(std::function<void()> callback) {
    m_brushChanged = std::move(callback);
}

// Id 4503 gives 4503 - 4500 = 3, the fourth custom button. An id between or beyond the two ranges
// gives nullptr.
CvellBrushButton* CvellBrushSelectorDialog::FindButton(int id) const {
    if (id >= kFirstBuiltinId && id < kFirstBuiltinId + kBuiltinBrushCount) {
        return m_builtinButtons[id - kFirstBuiltinId];
    }
    if (id >= kFirstCustomId && id < kFirstCustomId + kCustomBrushCount) {
        return m_customButtons[id - kFirstCustomId];
    }
    return nullptr;
}

void CvellBrushSelectorDialog::SelectBrush(int id) {
    CvellBrushButton* chosen = FindButton(id);
    if (chosen == nullptr) {
        return;
    }
    // The old button is unmarked before the new one is marked, so choosing the same brush again
    // leaves it marked. m_selectedId starts at a real button and changes only to ids that were
    // found, so the lookup needs no null check.
    FindButton(m_selectedId)->ShowImage(false);
    chosen->ShowImage(true);
    m_selectedId = id;
    const CvellBrush& brush = chosen->GetBrush();
    // The copy is made even when the brush is already the chosen one, so pressing it again drops
    // the tuning made since.
    for (int index = 0; index < kBrushParamCount; ++index) {
        m_workingBrush.SetParam(index, brush.GetParam(index));
    }
    m_workingBrush.SetKind(brush.GetKind());
    // Runs after the kind and all parameters are in place, so a listener that reads the working
    // brush sees the complete new brush.
    if (m_brushChanged) {
        m_brushChanged();
    }
    const bool custom = id >= kFirstCustomId;
    m_updateButton->setEnabled(custom);
    m_deleteButton->setEnabled(custom);
    update();
}

void CvellBrushSelectorDialog::ApplyHeight() {
    // The child widgets keep their places; the window's lower edge alone hides or reveals the
    // custom area.
    setFixedSize(m_windowWidth, m_showCustom ? m_fullHeight : m_shortHeight);
}

void CvellBrushSelectorDialog::OnShowCustomBrush() {
    m_showCustom = !m_showCustom;
    ApplyHeight();
    m_showCustomButton->setText(m_showCustom ? kHideCustomCaption : kShowCustomCaption);
}

void CvellBrushSelectorDialog::OnAddCustomBrush() {
    CvellBrushButton* slot = nullptr;
    // The first free slot is taken, so a slot freed by Delete is filled again before later free
    // ones.
    for (CvellBrushButton* button : m_customButtons) {
        if (button->GetBrush().GetKind() == EmptySlot) {
            slot = button;
            break;
        }
    }
    if (slot == nullptr) {
        m_prompter.Tell(kFullMessage);
        return;
    }
    slot->SetEmpty(false);
    // The kind comes from the brush chosen before the click, the values from the working brush,
    // which holds any tuning made since.
    const int kind = FindButton(m_selectedId)->GetBrush().GetKind();
    CvellBrush& brush = m_brushes.GetCustomBrush(slot->GetId() - kFirstCustomId);
    brush.SetName(kCustomBrushName);
    brush.SetKind(kind);
    for (int index = 0; index < kBrushParamCount; ++index) {
        brush.SetParam(index, m_workingBrush.GetParam(index));
    }
    slot->setToolTip(kCustomBrushName);
    // The record must be complete by now. SelectBrush takes the picture from its kind and copies
    // its values into the working brush, so an earlier call would overwrite the tuning with what
    // the slot held before.
    SelectBrush(slot->GetId());
}

CvellBrush* CvellBrushSelectorDialog::SelectedCustomBrush() {
    if (m_selectedId < kFirstCustomId) {
        return nullptr;
    }
    return &m_brushes.GetCustomBrush(m_selectedId - kFirstCustomId);
}

void CvellBrushSelectorDialog::OnUpdateCustomBrush() {
    CvellBrush* brush = SelectedCustomBrush();
    if (brush == nullptr) {
        return;
    }
    // Kind and name stay as they are, so the button's picture and tip need no refresh.
    for (int index = 0; index < kBrushParamCount; ++index) {
        brush->SetParam(index, m_workingBrush.GetParam(index));
    }
}

void CvellBrushSelectorDialog::OnDeleteCustomBrush() {
    CvellBrush* brush = SelectedCustomBrush();
    if (brush == nullptr) {
        return;
    }
    // The name and values stay in the record; the kind alone marks the slot free.
    brush->SetKind(EmptySlot);
    CvellBrushButton* button = FindButton(m_selectedId);
    button->SetEmpty(true);
    button->setToolTip(kFreeSlotTip);
    // Comes last because it changes m_selectedId, which the lookup above still needs. It also
    // redraws the freed button from its new kind and disables Update and Delete.
    SelectBrush(kFirstBuiltinId + kStartBrushSlot);
}

void CvellBrushSelectorDialog::mousePressEvent(QMouseEvent* event) {
    // A right press on a brush picture arrives here too, passed on by the button.
    if (event->button() == Qt::RightButton) {
        hide();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace tv
