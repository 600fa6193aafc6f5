// Null back end.
#include "engine/render/null/NullBackend.h"

namespace engine {
namespace {
// Discards every draw list and reports the size fixed at construction, so layout code can run with
// no frame behind it.
class NullBackend : public RenderBackend {
public:
    NullBackend(int w, int h) : m_w(w), m_h(h) {}
    int width() const override { return m_w; }
    int height() const override { return m_h; }
    void Execute(const DrawList&) override {}
    // Returns false and leaves all three outputs untouched, so a caller must check the result
    // before using them.
    bool ReadPixels(std::vector<uint32_t>&, int&, int&) override { return false; }

private:
    int m_w, m_h;
};
}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

}  // namespace engine
