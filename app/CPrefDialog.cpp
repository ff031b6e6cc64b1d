/*
 * Lets the user edit four numeric settings as text and hands them back through the dialog's
 * getters. The constructor copies the current values into members and fills the edits from them;
 * accept() reads the edits back, checks each one and only then changes the members. Nothing is
 * stored here, so the caller has to read the getters after the dialog is accepted. The field
 * table, kFieldIds, m_edits and Members() are all matched by index, so a change of order in one
 * has to be made in the others.
 */
#include "app/CPrefDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/SettingEntry.h"
#include "canvas/Prompter.h"
#include "document/SettingsTable.h"

namespace tv {

namespace {

struct PrefField {
    const char* caption;
    SettingId setting;
};

// In the order of CPrefDialog::kFieldIds.
constexpr std::array<PrefField, 4> kPrefFields = {{
    {"Maximum # of Layer:", SettingId::MaxLayerNum},
    {"Maximum # of Undo:", SettingId::MaxNumUndo},
    {"Page Width:", SettingId::MaxPageWidth},
    {"Page Height:", SettingId::MaxPageHeight},
}};

}  // namespace

CPrefDialog::CPrefDialog(int layerLimit, int undoDepth, int pageWidth, int pageHeight,
                         Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      maxLayerNum(layerLimit),
      maxNumUndo(undoDepth),
      maxPageWidth(pageWidth),
      maxPageHeight(pageHeight) {
    setWindowTitle("Preference");
    // Creates the edits; until it has run, m_edits holds only null pointers, so the loop below
    // must come after it.
    BuildLayout();
    const std::array<int*, 4> members = Members();
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setText(QString::number(*members[i]));
    }
}

void CPrefDialog::BuildLayout() {
    auto* notice = new QLabel("Restart application to use new settings", this);
    notice->setAlignment(Qt::AlignCenter);
    notice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    notice->setMargin(3);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(24);
    // Keeps out signs, spaces and letters while typing. An empty field and a number of any length
    // still match, so accept() has to check the text again. The one validator is shared by the
    // four edits and owned by the dialog.
    const auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    for (std::size_t i = 0; i < kPrefFields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(kFieldIds[i]));
        edit->setValidator(digitsOnly);
        // Room for seven digits, plus a little for the edit's own margins.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000000") + 12);
        auto* caption = new QLabel(kPrefFields[i].caption, this);
        caption->setBuddy(edit);
        fields->addWidget(caption, static_cast<int>(i), 0);
        fields->addWidget(edit, static_cast<int>(i), 1);
        m_edits[i] = edit;
    }

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    // Connected to this class's accept(), which may refuse and leave the dialog open.
    connect(ok, &QPushButton::clicked, this, &CPrefDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CPrefDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CPrefDialog::accept() {
    // The new values wait here until every field has passed. If the third is refused, the two
    // already read are dropped and all the members keep their old values.
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        const SettingEntry entry =
            SettingEntry::Read(Setting(kPrefFields[i].setting), m_edits[i]->text().toStdString());
        if (!entry.accepted) {
            // The user is told first; then the whole text is selected, so that typing replaces the
            // refused entry.
            m_prompter.Tell(entry.refusal);
            m_edits[i]->setFocus();
            m_edits[i]->selectAll();
            return;
        }
        values[i] = entry.value;
    }
    const std::array<int*, 4> members = Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        *members[i] = values[i];
    }
    // Reached only with four accepted values; this closes the dialog with the Accepted result.
    QDialog::accept();
}

}  // namespace tv
