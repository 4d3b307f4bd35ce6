#pragma once
// The page-number box: a drop-down list whose list reaches down to a fixed
// line of the toolbar, as its rectangle in the toolbar says, however many
// pages there are. Digits typed into the closed box select the page they
// spell, one jump for each key.

#include <QComboBox>
#include <QString>

#include <cstdint>

class CPageComboBox : public QComboBox {
    Q_OBJECT
public:
    // `listBottom`: the list's bottom edge in the coordinates of the parent.
    CPageComboBox(QWidget* parent, int listBottom);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The first entry from the current one on that starts with the digits
    // typed, chosen as the user's choice; `goesOn`: the digits continue the
    // number typed before, else they start a new one after the current entry.
    void SelectTyped(bool goesOn);

    int m_nListBottom;
    QString m_strTyped;
    // When the box was ready for the next key: the jump that a digit starts
    // is not a pause of the user's.
    uint32_t m_nReadyAt = 0;
};
