// A graphical command button of the windows' designs: its picture above its caption (either may
// be missing; a picture alone sits in the middle), taking the focus like any control, and
// pressed by Enter or Space while it has the focus, as a Windows button is.
#pragma once

#include <QToolButton>

namespace vx::windows {

class GraphicalButton final : public QToolButton {
public:
    // `objectName` is the design's control name ("Btn_enter").
    GraphicalButton(const char* objectName, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Without a caption the picture takes the middle of the button.
    void initStyleOption(QStyleOptionToolButton* option) const override;
};

}  // namespace vx::windows
