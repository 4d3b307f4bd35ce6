#include "app/FlipToolBar.h"

CFlipToolBar::CFlipToolBar(QWidget* parent) : QToolBar(parent) {}
