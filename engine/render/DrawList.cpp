// Batching of quads and meshes into draw commands.
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_clip = {0, 0, width, height};
    m_commands.clear();
    m_quads.clear();
    m_vertices.clear();
    m_indices.clear();
}

void DrawList::Clear(PixelRect rect, Color32 color) {
    rect = rect.Intersect({0, 0, m_width, m_height});
    if (rect.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clip = rect;
    c.clearColor = color;
    m_commands.push_back(c);
}

void DrawList::SetClip(PixelRect clip) { m_clip = clip.Intersect({0, 0, m_width, m_height}); }

void DrawList::AddQuad(Texture* texture, const DrawQuad& q) {
    if (m_clip.empty()) return;
    if (m_commands.empty() || m_commands.back().kind != DrawCommand::Kind::Quads ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Quads;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_quads.size());
        m_commands.push_back(c);
    }
    m_quads.push_back(q);
    ++m_commands.back().count;
}

DrawList::MeshSpan DrawList::AddMesh(Texture* texture, uint32_t vertexCount, uint32_t indexCount) {
    bool merge = !m_commands.empty() && m_commands.back().kind == DrawCommand::Kind::Mesh &&
                 m_commands.back().texture == texture && m_commands.back().clip == m_clip;
    if (!merge) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Mesh;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_vertices.size());
        c.firstIndex = static_cast<uint32_t>(m_indices.size());
        m_commands.push_back(c);
    }
    DrawCommand& c = m_commands.back();
    uint32_t base = c.count;  // index offset of this mesh within the command
    size_t v0 = m_vertices.size(), i0 = m_indices.size();
    m_vertices.resize(v0 + vertexCount);
    m_indices.resize(i0 + indexCount);
    c.count += vertexCount;
    c.indexCount += indexCount;
    return {m_vertices.data() + v0, m_indices.data() + i0, base};
}

void DrawList::AddTurned(Texture* texture, const DrawVertex (&corners)[4]) {
    if (m_clip.empty()) return;
    if (m_commands.empty() || m_commands.back().kind != DrawCommand::Kind::Turned ||
        m_commands.back().texture != texture || !(m_commands.back().clip == m_clip)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Turned;
        c.texture = texture;
        c.clip = m_clip;
        c.first = static_cast<uint32_t>(m_vertices.size());
        m_commands.push_back(c);
    }
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_commands.back().count += 4;
}

}  // namespace engine
