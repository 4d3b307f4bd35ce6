#pragma once
// The page-number box: a drop-down list whose list reaches down to a fixed
// line of the toolbar, as its rectangle in the toolbar says, however many
// pages there are.

#include <QComboBox>

class CPageComboBox : public QComboBox {
    Q_OBJECT
public:
    // `listBottom`: the list's bottom edge in the coordinates of the parent.
    CPageComboBox(QWidget* parent, int listBottom);

    void showPopup() override;

private:
    int m_nListBottom;
};
