#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace tv {

class Prompter;

// The preferences: the layer limit, the undo depth and the page size of new pages, each typed
// as a whole number. OK accepts only when every field is a whole number within its bounds;
// otherwise the first field at fault is named through the prompter, gets the focus, and the
// dialog stays open.
class CPrefDialog : public QDialog {
    Q_OBJECT

public:
    // The fields in the order they are checked, with their control numbers.
    static constexpr std::array<int, 4> kFieldIds = {1057, 1058, 1059, 1060};

    CPrefDialog(int layerLimit, int undoDepth, int pageWidth, int pageHeight, Prompter& prompter,
                QWidget* parent = nullptr);

    int GetMaxLayerNum() const { return maxLayerNum; }
    int GetMaxNumUndo() const { return maxNumUndo; }
    int GetMaxPageWidth() const { return maxPageWidth; }
    int GetMaxPageHeight() const { return maxPageHeight; }

    void accept() override;

private:
    std::array<int*, 4> Members() {
        return {&maxLayerNum, &maxNumUndo, &maxPageWidth, &maxPageHeight};
    }
    void BuildLayout();

    Prompter& m_prompter;
    int maxLayerNum;
    int maxNumUndo;
    int maxPageWidth;
    int maxPageHeight;
    std::array<QLineEdit*, 4> m_edits{};
};

}  // namespace tv
