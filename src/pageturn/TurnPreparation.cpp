// Preparing a recorded turn on the display worker: the old spread kept
// before the view renders the new one, the new spread beside it, the
// composite of the outer pages and, for Natural, the down-sampled leaf
// handed to the page-curl generator.

#include <algorithm>

#include "pageturn/MakeFlipFrames.h"
#include "pageturn/PageTurn.h"
#include "pageturn/TurnPane.h"
#include "platform/Dialogs.h"
#include "resources/Captions.h"

namespace {

// Slots of the old and the new spread: {left page, right page}.
struct SlotPair {
    int left;
    int right;
};
SlotPair OldSlots(bool forward) { return forward ? SlotPair{0, 1} : SlotPair{2, 3}; }
SlotPair NewSlots(bool forward) { return forward ? SlotPair{2, 3} : SlotPair{0, 1}; }

void Replace(RgbImage*& slot, RgbImage* image) {
    FreeRgbImage(slot);
    slot = image;
}

bool SameSize(const RgbImage* a, const RgbImage* b) { return a->nWidth == b->nWidth && a->nHeight == b->nHeight; }

}  // namespace

int BoxDownsample(int factor, int* width, int* height, unsigned char* pixels) {
    if (factor <= 1 || !width || !height || !pixels) return 0;
    const int W = *width;
    const int w = W / factor;
    const int h = *height / factor;
    const unsigned area = static_cast<unsigned>(factor) * static_cast<unsigned>(factor);
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            unsigned sum[3] = {0, 0, 0};
            for (int y = by * factor; y < by * factor + factor; ++y) {
                const unsigned char* p = pixels + 3 * (static_cast<size_t>(y) * W + static_cast<size_t>(bx) * factor);
                for (int x = 0; x < factor; ++x, p += 3)
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
            // Each block's first pixel lies at or beyond its result: writing never overtakes reading.
            unsigned char* out = pixels + 3 * (static_cast<size_t>(by) * w + bx);
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sum[c] / area);
        }
    }
    *width = w;
    *height = h;
    return 0;
}

int CPageTurn::SnapshotOldSpread() {
    if (m_bTurning != 1 || !m_pPane) return 0;
    const SlotPair old = OldSlots(m_bForward == 1);
    RgbImage* left = CopyRgbImage(m_pPane->LeftImage());
    RgbImage* right = CopyRgbImage(m_pPane->RightImage());
    std::lock_guard<std::mutex> lock(m_frameLock);
    for (RgbImage*& page : m_apPage) page = FreeRgbImage(page);
    m_apPage[old.left] = left;
    m_apPage[old.right] = right;
    return 0;
}

int CPageTurn::Prepare(uint32_t elapsed) {
    if (m_bTurning != 1 || !m_pPane) return 0;
    const bool forward = m_bForward == 1;
    const SlotPair fresh = NewSlots(forward);
    RgbImage* left = CopyRgbImage(m_pPane->LeftImage());
    RgbImage* right = CopyRgbImage(m_pPane->RightImage());
    int c = 0, d = 0;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        Replace(m_apPage[fresh.left], left);
        Replace(m_apPage[fresh.right], right);
        if (left) c = left->nWidth, d = left->nHeight;
    }
    if (!left) {
        m_bTurning = 0;
        return 0;
    }
    if (PrepareNatural(elapsed) == 0) return 0;

    // The old spread was shown at another size (zoomed): render it again at the new one.
    const SlotPair old = OldSlots(forward);
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_apPage[old.left] = FreeRgbImage(m_apPage[old.left]);
        m_apPage[old.right] = FreeRgbImage(m_apPage[old.right]);
    }
    const int wantForward[4] = {1, 1, 0, 0};
    const int wantBackward[4] = {0, 0, 1, 1};
    LoadTurnPages(c, d, c, d, forward ? wantForward : wantBackward);
    if (PrepareNatural(elapsed) != 0) m_bTurning = 0;
    return 0;
}

int CPageTurn::LoadTurnPages(int fullW, int fullH, int w, int h, const int want[4]) {
    if (!m_pPane) return 0;
    // The spread that was on the screen: the old left page and the one after
    // it, whatever the move (a next move from the last page's spread steps by
    // one page only). The blank pages before page 1 and after the last are made.
    const int P = m_nPrevLeftPage;
    const int n = m_pPane->PageCount();
    const int pages[2] = {P, P + 1};
    const SlotPair old = OldSlots(m_nTurnKind == TURN_KIND_NEXT || m_nTurnKind == TURN_KIND_LAST);
    const int oldSlots[2] = {old.left, old.right};
    for (int k = 0; k < 2; ++k) {
        const int slot = oldSlots[k];
        if (want[slot] != 1) continue;
        const bool blank = pages[k] < 1 || pages[k] > n;
        RgbImage* image = blank ? m_pPane->CreateBackgroundImage(fullW, fullH)
                                : m_pPane->GetPageSubImage(pages[k], fullW, fullH, 0, 0, w, h);
        std::lock_guard<std::mutex> lock(m_frameLock);
        Replace(m_apPage[slot], image);
    }
    return 0;
}

int CPageTurn::PrepareNatural(uint32_t elapsed) {
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        for (const RgbImage* page : m_apPage)
            if (!page) return -1;
        if (!m_apPage[0]->pData) return -1;
        for (int i = 1; i < 4; ++i)
            if (!SameSize(m_apPage[i], m_apPage[0])) return -1;
        m_nCompositeWidth = 2 * m_apPage[0]->nWidth;
        m_nCompositeHeight = m_apPage[0]->nHeight;
        // A composite that cannot be made shows as a filled view in every frame.
        Replace(m_pComposite, JoinImages(m_apPage[0], m_apPage[3]));

        m_fScale = static_cast<float>(static_cast<int>(static_cast<double>(elapsed) * 0.000312 + 1.372 + 0.5));
        if (CurrentStyle() != TURN_STYLE_NATURAL) {
            m_fScale = 1.0f;
            return 0;
        }
        // The leaf keeps at least one pixel each way, however slow the rendering was.
        const int f = std::max(1, std::min({static_cast<int>(m_fScale), m_apPage[1]->nWidth, m_apPage[1]->nHeight}));
        m_fScale = static_cast<float>(f);
        unsigned char* pixels[4] = {};
        for (int i = 1; i <= 2; ++i) {
            RgbImage* face = m_apPage[i];
            BoxDownsample(f, &face->nWidth, &face->nHeight, face->pData);
            m_anWidth[i] = face->nWidth;
            m_anHeight[i] = face->nHeight;
            pixels[i] = face->pData;
        }
        refused = PutPageImg(2, m_anWidth, m_anHeight, pixels) != 0;
    }
    if (!refused) return 0;
    platform::ShowAppMessage("fail to PutPageImg", kAppTitle);
    return -1;
}
