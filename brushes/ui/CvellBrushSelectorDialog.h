#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "brushes/core/BrushLibrary.h"
#include "brushes/ui/CvellBrushButton.h"

class QLabel;
class QPushButton;

namespace tv {

class PenState;
class Prompter;

// The floating window of brush pictures: the seventeen built-in brushes, and below them, in an
// area the window can show or cut off, the ten custom slots with Add, Update and Delete.
// Choosing a brush copies its kind and parameters into the working brush. The window is made
// hidden, with "2B Pencil" chosen; closing it or a right press on it only hides it.
class CvellBrushSelectorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kFirstBuiltinId = 4000;
    static constexpr int kFirstCustomId = 4500;
    static constexpr const char* kCaption = "Brush Selector";
    static constexpr const char* kFullMessage = "Can't add any more custom brush.";
    static constexpr const char* kFreeSlotTip = "Click add to create custom brush";
    static constexpr const char* kCustomBrushName = "Custom Brush";
    static constexpr const char* kShowCustomCaption = "Show Custom Brush";
    static constexpr const char* kHideCustomCaption = "Hide Custom Brush";

    CvellBrushSelectorDialog(BrushLibrary& brushes, PenState& workingBrush, Prompter& prompter,
                             QWidget* parent);

    // Makes the brush of the button with this id the working brush and marks its button. An id
    // that names no button is ignored.
    void SelectBrush(int id);
    int GetSelectedBrushId() const { return m_selectedId; }
    // Runs after every selection made from now on, so that the brush setting window can show
    // the new values.
    void SetBrushChangedCallback(std::function<void()> callback);

    CvellBrushButton* FindButton(int id) const;
    QPushButton* GetShowCustomButton() const { return m_showCustomButton; }
    QPushButton* GetAddButton() const { return m_addButton; }
    QPushButton* GetUpdateButton() const { return m_updateButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }
    bool IsCustomAreaShown() const { return m_showCustom; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateBrushButtons();
    void CreateButtonRow(int count, int firstId, int top,
                         const std::function<const CvellBrush&(int slot)>& brushOf,
                         CvellBrushButton** buttons);
    void CreateCommandButtons();
    // The record of the chosen custom slot; nullptr while a built-in brush is chosen.
    CvellBrush* SelectedCustomBrush();
    void ApplyHeight();
    void OnShowCustomBrush();
    void OnAddCustomBrush();
    void OnUpdateCustomBrush();
    void OnDeleteCustomBrush();
    static QString CustomSlotTip(const CvellBrush& brush);

    BrushLibrary& m_brushes;
    PenState& m_workingBrush;
    Prompter& m_prompter;
    std::function<void()> m_brushChanged;
    bool m_showCustom = false;
    int m_selectedId = kFirstBuiltinId + kStartBrushSlot;
    int m_windowWidth = 0;
    int m_fullHeight = 0;
    int m_shortHeight = 0;
    std::array<CvellBrushButton*, kBuiltinBrushCount> m_builtinButtons = {};
    std::array<CvellBrushButton*, kCustomBrushCount> m_customButtons = {};
    QPushButton* m_showCustomButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_updateButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
};

}  // namespace tv
