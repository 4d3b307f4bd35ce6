#include "viewer/ViewerState.h"

#include <DjVuDocument.h>

CViewerState::CViewerState() = default;
CViewerState::~CViewerState() = default;
