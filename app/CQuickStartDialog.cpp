/*
 * Shows the start-up picture with a check box tied to a setting that the caller owns. The dialog
 * holds references to the setting and the store, so both must outlive it. A click changes the
 * setting in memory and then writes it out, whichever way the dialog is closed afterwards.
 */
#include "app/CQuickStartDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/BitmapLabel.h"
#include "app/SettingsStore.h"
#include "document/SettingsTable.h"
#include "resources/ResourceIds.h"

namespace tv {

CQuickStartDialog::CQuickStartDialog(int& showQuickStart, SettingsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_showQuickStart(showQuickStart),
      m_store(store),
      m_dontShow(new QCheckBox("Don't show this window when application starts", this)) {
    setWindowTitle("Quick Start");
    m_dontShow->setObjectName(QString::number(kDontShowId));
    // The box has the opposite sense of the setting: 0 shows it ticked, any other value unticked.
    m_dontShow->setChecked(m_showQuickStart == 0);
    // clicked, not toggled: only the user's clicks change the setting.
    connect(m_dontShow, &QCheckBox::clicked, this, &CQuickStartDialog::OnDontShowClicked);

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 0, 9, 0);
    bottom->addWidget(m_dontShow);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 9);
    layout->addWidget(new BitmapLabel(kQuickStartBitmap, this));
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CQuickStartDialog::OnDontShowClicked() {
    // Inverts the setting without reading the box. They stay in step because each click flips
    // both: from 1 and unticked to 0 and ticked. Any value but 0 becomes 0.
    m_showQuickStart = m_showQuickStart == 0 ? 1 : 0;
    m_store.WriteInt(Setting(SettingId::ShowQuickStart).key, m_showQuickStart);
}

}  // namespace tv
