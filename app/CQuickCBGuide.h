#pragma once

#include <QDialog>

namespace tv {

// The custom brush guide: a picture and the steps that add a custom brush and tune it.
class CQuickCBGuide : public QDialog {
    Q_OBJECT

public:
    explicit CQuickCBGuide(QWidget* parent = nullptr);
};

}  // namespace tv
