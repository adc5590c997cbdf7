#pragma once

#include <QLabel>

namespace kelmo {

// A path cut in the middle when it does not fit; the whole of it in the tool tip. A long path
// never widens the window.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(const QString &path = {}, QWidget *parent = nullptr);

    void setPath(const QString &path);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}
