#pragma once

#include "engine/OAK.h"

#include <vector>

// Reference points of node displacements.
#define DISP_NODE 0    //!< the node's rest position
#define DISP_TOPLEFT 1 //!< the mesh's top-left corner
#define DISP_CENTER 2  //!< the centre of the mesh

//! A rectangle of a texture drawn through a grid of cols x rows nodes whose positions, colours and depths can
//! be set one by one; each grid cell is drawn as one textured quad.
class oakDistortionMesh
{
public:
    static constexpr long MaxNodes = 1L << 20; //!< larger grids are refused

    //! A grid with cols or rows below 1, or more than MaxNodes nodes, is refused (logged): it has no nodes
    //! and draws nothing.
    oakDistortionMesh(int cols, int rows);
    oakDistortionMesh(const oakDistortionMesh& other);
    oakDistortionMesh& operator=(const oakDistortionMesh& other) = default;
    ~oakDistortionMesh();

    //! Draws every cell with the grid's top-left corner at (x, y).
    void Render(float x, float y);
    //! Every node back to its rest position, with colour col and depth z.
    void Clear(DWORD col = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(HTEXTURE tex) { quad.tex = tex; }
    //! The texture rectangle in pixels; sets every node's texture coordinates and rest position.
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { quad.blend = blend; }

    // Node operations ignore nodes outside the grid; getters answer 0 for them.
    void SetZ(int col, int row, float z);
    float GetZ(int col, int row) const;
    void SetColor(int col, int row, DWORD color);
    DWORD GetColor(int col, int row) const;
    //! The node's position becomes (dx, dy) from the reference point ref (DISP_*); another ref is refused.
    void SetDisplacement(int col, int row, float dx, float dy, int ref);
    //! The node's position from the reference point ref; (0, 0) for an unknown ref.
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;

private:
    bool Contains(int col, int row) const { return col >= 0 && col < nCols && row >= 0 && row < nRows; }
    oakVertex& Node(int col, int row) { return disp_array[static_cast<std::size_t>(row * nCols + col)]; }
    const oakVertex& Node(int col, int row) const { return disp_array[static_cast<std::size_t>(row * nCols + col)]; }
    //! The origin of a reference mode for a node; false for an unknown mode.
    bool ReferencePoint(int col, int row, int ref, float& x, float& y) const;

    std::vector<oakVertex> disp_array; //!< rows x cols nodes, row by row; positions relative to the mesh
    int nRows;
    int nCols;
    float cellw, cellh;          //!< rest size of one cell, 0 for a single column or row
    float tx, ty, width, height; //!< texture rectangle, pixels
    oakQuad quad;                //!< reused to draw each cell

    static OAK* engine;
};
