/*
 * Keeps up to four released RGB images, oldest first; Take hands back a kept image of exactly the
 * requested size. Every access to the list holds the lock, and images leaving it are freed after
 * the lock is released.
 */
#include "viewer/ImageRecycler.h"

#include <algorithm>

namespace {
// Two rendered pages and a joined picture, and one of each kind to spare.
constexpr size_t kMaxKept = 4;
}  // namespace

RgbImage* ImageRecycler::Take(int width, int height) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const RgbImage* image) {
        return image->nWidth == width && image->nHeight == height;
    });
    if (found == m_kept.end()) return nullptr;
    RgbImage* image = *found;
    m_kept.erase(found);
    return image;
}

RgbImage* ImageRecycler::Give(RgbImage* image) {
    // An image IsUsableImage rejects is freed at once and never kept.
    if (!IsUsableImage(image)) return FreeRgbImage(image);
    RgbImage* oldest = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // When full, the oldest kept image is dropped to make room for the newest.
        if (m_kept.size() >= kMaxKept) {
            oldest = m_kept.front();
            m_kept.erase(m_kept.begin());
        }
        m_kept.push_back(image);
    }
    return FreeRgbImage(oldest);
}

void ImageRecycler::KeepOnlySpreadOf(int pageWidth, int pageHeight) {
    std::vector<RgbImage*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Keeps, in their order, images of one page or of two pages side by side at that size; all
        // others are freed.
        const auto other = std::stable_partition(m_kept.begin(), m_kept.end(), [&](const RgbImage* image) {
            return image->nHeight == pageHeight && (image->nWidth == pageWidth || image->nWidth == 2 * pageWidth);
        });
        dropped.assign(other, m_kept.end());
        m_kept.erase(other, m_kept.end());
    }
    for (RgbImage* image : dropped) FreeRgbImage(image);
}

void ImageRecycler::Clear() {
    std::vector<RgbImage*> kept;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        kept.swap(m_kept);
    }
    for (RgbImage* image : kept) FreeRgbImage(image);
}
