/*
 * Keeps a grid of nCols × nRows vertex nodes and draws a textured quad for every cell between four
 * neighbouring nodes. SetTextureRect spreads the nodes evenly over a texture rectangle, fixing the
 * cell size, each node's texture coordinate and its rest position. Displacement, colour and z
 * calls then change single nodes, and Render draws the result with an offset. Clear returns the
 * positions to the even grid without touching texture coordinates. A mesh whose sizes were
 * rejected has 0 × 0 nodes, so its loops draw and change nothing.
 */
#include "engine/oakDistortionMesh.h"

OAK* oakDistortionMesh::engine = nullptr;

oakDistortionMesh::oakDistortionMesh(int cols, int rows)
    : nRows(0), nCols(0), cellw(0.0f), cellh(0.0f), tx(0.0f), ty(0.0f), width(0.0f), height(0.0f)
{
    engine = oakCreate(OAK_VERSION);
    // The shared quad supplies the blend mode and texture for every cell that Render draws.
    quad.blend = BLEND_DEFAULT_Z;

    // Needs at least one column and one row, and at most MaxNodes nodes in total. For example, 0
    // columns is logged and leaves the mesh empty.
    if (cols < 1 || rows < 1 || static_cast<long>(cols) * rows > MaxNodes)
    {
        engine->System_Log("Failed to create distortion mesh: %d columns and %d rows are out of range", cols, rows);
        return;
    }
    nCols = cols;
    nRows = rows;
    // Each node starts at z 0.5, white and at the origin, until SetTextureRect or Clear places it.
    oakVertex node{};
    node.z = 0.5f;
    node.col = 0xFFFFFFFF;
    disp_array.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), node);
}

oakDistortionMesh::oakDistortionMesh(const oakDistortionMesh& other)
    : disp_array(other.disp_array), nRows(other.nRows), nCols(other.nCols), cellw(other.cellw), cellh(other.cellh),
      tx(other.tx), ty(other.ty), width(other.width), height(other.height), quad(other.quad)
{
    // The copy takes its own engine reference, which its destructor releases.
    engine = oakCreate(OAK_VERSION);
}

oakDistortionMesh::~oakDistortionMesh()
{
    engine->Release();
}

void oakDistortionMesh::Render(float x, float y)
{
    // A mesh with one row or one column has no cells and draws nothing.
    for (int row = 0; row + 1 < nRows; ++row)
    {
        for (int col = 0; col + 1 < nCols; ++col)
        {
            // Taken clockwise from top left, so the quad's four vertices go round the cell.
            const oakVertex* corners[4] = {&Node(col, row), &Node(col + 1, row), &Node(col + 1, row + 1),
                                           &Node(col, row + 1)};
            for (int i = 0; i < 4; ++i)
            {
                oakVertex& v = quad.v[i];
                v.x = corners[i]->x + x;
                v.y = corners[i]->y + y;
                v.z = corners[i]->z;
                v.col = corners[i]->col;
                v.tx = corners[i]->tx;
                v.ty = corners[i]->ty;
            }
            engine->Gfx_RenderQuad(&quad);
        }
    }
}

void oakDistortionMesh::Clear(DWORD col, float z)
{
    for (int row = 0; row < nRows; ++row)
    {
        for (int column = 0; column < nCols; ++column)
        {
            oakVertex& node = Node(column, row);
            // Positions come from the current cell size, which is 0 before SetTextureRect, so
            // every node is then placed at the origin.
            node.x = column * cellw;
            node.y = row * cellh;
            node.col = col;
            node.z = z;
        }
    }
}

void oakDistortionMesh::SetTextureRect(float x, float y, float w, float h)
{
    tx = x;
    ty = y;
    width = w;
    height = h;

    float tw = w;
    float th = h;
    // With a texture, coordinates are fractions of its size. Without one, they are fractions of
    // the rectangle: with x = 0, the last node gets 1.
    if (quad.tex)
    {
        tw = static_cast<float>(engine->Texture_GetWidth(quad.tex, false));
        th = static_cast<float>(engine->Texture_GetHeight(quad.tex, false));
    }
    // A single column or row has no cell size; its nodes keep to the left or top edge.
    cellw = nCols > 1 ? w / static_cast<float>(nCols - 1) : 0.0f;
    cellh = nRows > 1 ? h / static_cast<float>(nRows - 1) : 0.0f;

    for (int row = 0; row < nRows; ++row)
    {
        for (int col = 0; col < nCols; ++col)
        {
            oakVertex& node = Node(col, row);
            // For example, 3 columns with w = 64 give cellw 32, and node 2 sits at x 64. With x =
            // 0 and a 128-pixel texture, its texture coordinate is 0.5. Any displacements are
            // reset.
            node.tx = (x + col * cellw) / tw;
            node.ty = (y + row * cellh) / th;
            node.x = col * cellw;
            node.y = row * cellh;
        }
    }
}

void oakDistortionMesh::SetZ(int col, int row, float z)
{
    if (Contains(col, row))
        Node(col, row).z = z;
}

float oakDistortionMesh::GetZ(int col, int row) const
{
    // A node outside the grid reads as z 0.
    return Contains(col, row) ? Node(col, row).z : 0.0f;
}

void oakDistortionMesh::SetColor(int col, int row, DWORD color)
{
    if (Contains(col, row))
        Node(col, row).col = color;
}

DWORD oakDistortionMesh::GetColor(int col, int row) const
{
    // A node outside the grid reads as colour 0.
    return Contains(col, row) ? Node(col, row).col : 0;
}

bool oakDistortionMesh::ReferencePoint(int col, int row, int ref, float& x, float& y) const
{
    switch (ref)
    {
    // Relative to the node's rest position, so (0, 0) undoes a displacement.
    case DISP_NODE:
        x = col * cellw;
        y = row * cellh;
        return true;
    case DISP_TOPLEFT:
        x = 0.0f;
        y = 0.0f;
        return true;
    case DISP_CENTER:
        // The middle of the undistorted grid. For example, 3 × 3 nodes with 32-pixel cells give
        // (32, 32).
        x = (nCols - 1) * cellw * 0.5f;
        y = (nRows - 1) * cellh * 0.5f;
        return true;
    default:
        engine->System_Log("Failed to use distortion mesh displacement: unknown reference mode %d", ref);
        return false;
    }
}

void oakDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref)
{
    float x, y;
    if (!Contains(col, row) || !ReferencePoint(col, row, ref, x, y))
        return;
    // For example, DISP_CENTER on that 3 × 3 grid with dx 5 puts the node at x 37.
    Node(col, row).x = dx + x;
    Node(col, row).y = dy + y;
}

// The inverse of SetDisplacement for the same reference. An unknown node or reference gives (0,
// 0).
void oakDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const
{
    float x, y;
    if (!Contains(col, row) || !ReferencePoint(col, row, ref, x, y))
    {
        *dx = 0.0f;
        *dy = 0.0f;
        return;
    }
    *dx = Node(col, row).x - x;
    *dy = Node(col, row).y - y;
}
