/*
 * Checks the distortion mesh, a grid of nodes laid over a texture rectangle, each with a
 * displacement, a colour and a depth. The model tests read displacements back in three references:
 * the offset from the node's rest place, the position from the grid's centre, and the position
 * from its top-left corner. They also cover Clear, out-of-range nodes, refused grids and copies.
 * The pixel tests render real textures and check where the picture lands.
 */
#include "engine/oakDistortionMesh.h"

#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/oakPixelTest.h"

namespace
{

using engine_test::ReadFile;

class DistortionMeshTest : public engine_test::EngineTest
{
protected:
    static void ExpectDisplacement(const oakDistortionMesh& mesh, int col, int row, int ref, float x, float y)
    {
        // Both outputs start at -1, so an expected 0 also proves that GetDisplacement wrote them.
        float dx = -1.0f, dy = -1.0f;
        mesh.GetDisplacement(col, row, &dx, &dy, ref);
        EXPECT_FLOAT_EQ(dx, x) << "node " << col << "," << row << " mode " << ref;
        EXPECT_FLOAT_EQ(dy, y) << "node " << col << "," << row << " mode " << ref;
    }
};

TEST_F(DistortionMeshTest, DisplacementsAreMeasuredFromTheChosenReference)
{
    oakDistortionMesh mesh(3, 3);
    // Three nodes across 100 pixels sit 50 apart. Node (1, 1) rests at (50, 50), the centre, so
    // its node and centre readings agree; node (0, 2) rests at (0, 100), which is (-50, 50) from
    // the centre.
    mesh.SetTextureRect(0.0f, 0.0f, 100.0f, 100.0f);
    mesh.SetDisplacement(1, 1, 5.0f, 0.0f, DISP_NODE);
    ExpectDisplacement(mesh, 1, 1, DISP_NODE, 5.0f, 0.0f);
    ExpectDisplacement(mesh, 1, 1, DISP_CENTER, 5.0f, 0.0f);
    ExpectDisplacement(mesh, 1, 1, DISP_TOPLEFT, 55.0f, 50.0f);
    ExpectDisplacement(mesh, 2, 2, DISP_TOPLEFT, 100.0f, 100.0f);
    ExpectDisplacement(mesh, 0, 2, DISP_CENTER, -50.0f, 50.0f);

    // A centre reference of (1, 2) places the node at (51, 52) from the top-left. A top-left
    // placement of (7, 8) on node (0, 1), which rests at (0, 50), leaves a node offset of (7,
    // -42).
    mesh.SetDisplacement(2, 0, 1.0f, 2.0f, DISP_CENTER);
    ExpectDisplacement(mesh, 2, 0, DISP_TOPLEFT, 51.0f, 52.0f);
    mesh.SetDisplacement(0, 1, 7.0f, 8.0f, DISP_TOPLEFT);
    ExpectDisplacement(mesh, 0, 1, DISP_NODE, 7.0f, -42.0f);
}

TEST_F(DistortionMeshTest, ClearRestoresTheRestGrid)
{
    oakDistortionMesh mesh(3, 2);
    // Three columns over 60 pixels and two rows over 30 give 30 x 30 cells, so node rest places
    // are (30 col, 30 row).
    mesh.SetTextureRect(0.0f, 0.0f, 60.0f, 30.0f);
    mesh.SetDisplacement(2, 1, 9.0f, 9.0f, DISP_NODE);
    mesh.SetColor(2, 1, 0x80FF0000);
    mesh.SetZ(2, 1, 0.1f);
    EXPECT_EQ(mesh.GetColor(2, 1), 0x80FF0000u);
    EXPECT_FLOAT_EQ(mesh.GetZ(2, 1), 0.1f);

    mesh.Clear(0xFF00FF00, 0.25f);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
        {
            ExpectDisplacement(mesh, col, row, DISP_NODE, 0.0f, 0.0f);
            ExpectDisplacement(mesh, col, row, DISP_TOPLEFT, col * 30.0f, row * 30.0f);
            EXPECT_EQ(mesh.GetColor(col, row), 0xFF00FF00u);
            EXPECT_FLOAT_EQ(mesh.GetZ(col, row), 0.25f);
        }
}

TEST_F(DistortionMeshTest, NodesOutsideTheGridAreIgnored)
{
    oakDistortionMesh mesh(3, 3);
    // A new mesh starts every node at depth 0.5 and opaque white.
    EXPECT_FLOAT_EQ(mesh.GetZ(1, 1), 0.5f);
    EXPECT_EQ(mesh.GetColor(1, 1), 0xFFFFFFFFu);
    // Column 3 and row 3 lie one past the last node. Every setter there must do nothing, and every
    // getter must return 0.
    const int outside[][2] = {{5, 0}, {3, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (const auto& node : outside)
    {
        mesh.SetZ(node[0], node[1], 0.9f);
        mesh.SetColor(node[0], node[1], 0x12345678);
        mesh.SetDisplacement(node[0], node[1], 1.0f, 1.0f, DISP_NODE);
        EXPECT_EQ(mesh.GetZ(node[0], node[1]), 0.0f);
        EXPECT_EQ(mesh.GetColor(node[0], node[1]), 0u);
        ExpectDisplacement(mesh, node[0], node[1], DISP_NODE, 0.0f, 0.0f);
    }
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_FLOAT_EQ(mesh.GetZ(i % 3, i / 3), 0.5f);
        EXPECT_EQ(mesh.GetColor(i % 3, i / 3), 0xFFFFFFFFu);
    }
}

TEST_F(DistortionMeshTest, BadGridsAndReferenceModesAreRefused)
{
    // Zero, negative and very large sizes are refused with a log line. Every later call on the
    // empty mesh must be harmless, and GetZ must return 0.
    const int grids[][2] = {{0, 3}, {3, 0}, {-2, 4}, {100000, 100000}};
    for (const auto& grid : grids)
    {
        oakDistortionMesh mesh(grid[0], grid[1]);
        mesh.SetTextureRect(0.0f, 0.0f, 10.0f, 10.0f);
        mesh.Clear(0, 0.0f);
        mesh.SetZ(0, 0, 1.0f);
        EXPECT_EQ(mesh.GetZ(0, 0), 0.0f);
        mesh.Render(0.0f, 0.0f);
    }

    oakDistortionMesh mesh(2, 2);
    mesh.SetTextureRect(0.0f, 0.0f, 10.0f, 10.0f);
    // An unknown reference mode leaves the node at rest, (10, 10), when passed to the setter.
    // Passed to the getter, it yields (0, 0).
    mesh.SetDisplacement(1, 1, 3.0f, 3.0f, 7);
    ExpectDisplacement(mesh, 1, 1, DISP_TOPLEFT, 10.0f, 10.0f);
    ExpectDisplacement(mesh, 1, 1, -1, 0.0f, 0.0f);

    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find("Failed to create distortion mesh: 0 columns and 3 rows are out of range\n"), std::string::npos);
    EXPECT_NE(log.find("Failed to create distortion mesh: -2 columns and 4 rows are out of range\n"),
              std::string::npos);
    EXPECT_NE(log.find("Failed to create distortion mesh: 100000 columns and 100000 rows are out of range\n"),
              std::string::npos);
    EXPECT_NE(log.find("Failed to use distortion mesh displacement: unknown reference mode 7\n"), std::string::npos);
    EXPECT_NE(log.find("Failed to use distortion mesh displacement: unknown reference mode -1\n"), std::string::npos);
}

TEST_F(DistortionMeshTest, SingleColumnHasNoCellWidth)
{
    oakDistortionMesh mesh(1, 3);
    // With one column there is no cell width, so x stays 0 and the centre lies at x = 0. Rows sit
    // 40 apart over 80 pixels, which puts node (0, 1) on the centre.
    mesh.SetTextureRect(0.0f, 0.0f, 40.0f, 80.0f);
    ExpectDisplacement(mesh, 0, 2, DISP_TOPLEFT, 0.0f, 80.0f);
    ExpectDisplacement(mesh, 0, 1, DISP_CENTER, 0.0f, 0.0f);
    mesh.Render(0.0f, 0.0f);
}

TEST_F(DistortionMeshTest, CopiesOwnTheirNodes)
{
    oakDistortionMesh original(2, 2);
    original.SetTextureRect(0.0f, 0.0f, 10.0f, 10.0f);
    oakDistortionMesh copy(original);
    oakDistortionMesh assigned(5, 5);
    // Assigning the 2 x 2 mesh to a 5 x 5 one leaves a 2 x 2 grid, so node (4, 4) is out of range
    // afterwards.
    assigned = original;
    original.SetColor(1, 1, 0x11223344);
    original.SetDisplacement(0, 0, 4.0f, 4.0f, DISP_NODE);
    EXPECT_EQ(copy.GetColor(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(assigned.GetColor(1, 1), 0xFFFFFFFFu);
    ExpectDisplacement(copy, 0, 0, DISP_NODE, 0.0f, 0.0f);
    ExpectDisplacement(assigned, 1, 1, DISP_TOPLEFT, 10.0f, 10.0f);
    EXPECT_EQ(assigned.GetZ(4, 4), 0.0f);
}

// Drawn on the real device.
class DistortionMeshPixelTest : public pixel_test::oakPixelTest
{
};

TEST_F(DistortionMeshPixelTest, TextureRectangleMapsOntoTheGrid)
{
    // Only the top-left quadrant of the 128 x 128 texture is red.
    const HTEXTURE tex = MakeTexture(128, 128, [](int x, int y) { return x < 64 && y < 64 ? 0xFFFF0000 : 0xFF0000FF; });
    oakDistortionMesh mesh(2, 2);
    mesh.SetTexture(tex);
    mesh.SetBlendMode(BLEND_DEFAULT);
    mesh.SetTextureRect(0.0f, 0.0f, 64.0f, 64.0f);
    // The 64 x 64 red corner drawn on a 2 x 2 mesh at (10, 20) should cover 10 to 73 by 20 to 83,
    // with background just outside each edge.
    Frame([&] { mesh.Render(10.0f, 20.0f); });

    for (const auto& at : {std::make_pair(11, 21), std::make_pair(72, 82), std::make_pair(40, 50)})
        EXPECT_EQ(Pixel(at.first, at.second), 0xFFFF0000u) << at.first << "," << at.second;
    EXPECT_EQ(Pixel(9, 50), kBackground);
    EXPECT_EQ(Pixel(75, 50), kBackground);
    EXPECT_EQ(Pixel(40, 85), kBackground);
    oak->Texture_Free(tex);
}

TEST_F(DistortionMeshPixelTest, DisplacedNodesBendThePictureAndColoursTintIt)
{
    const HTEXTURE tex = MakeTexture(64, 64, [](int, int) { return 0xFFFFFFFF; });
    oakDistortionMesh mesh(3, 3);
    mesh.SetTexture(tex);
    // Three nodes over 64 pixels rest 32 apart, so the undisplaced picture ends at (63, 63) and
    // (75, 72) stays background.
    mesh.SetTextureRect(0.0f, 0.0f, 64.0f, 64.0f);
    Frame([&] { mesh.Render(0.0f, 0.0f); });
    EXPECT_EQ(Pixel(75, 72), kBackground);
    EXPECT_EQ(Pixel(60, 60), 0xFFFFFFFFu);

    // The bottom-right node moves out by (32, 32): its cell now reaches (75, 72).
    mesh.SetDisplacement(2, 2, 32.0f, 32.0f, DISP_NODE);
    Frame([&] { mesh.Render(0.0f, 0.0f); });
    EXPECT_EQ(Pixel(75, 72), 0xFFFFFFFFu);

    // Node colours tint the cells around them.
    mesh.Clear(0xFF00FF00, 0.5f);
    Frame([&] { mesh.Render(0.0f, 0.0f); });
    // Clear also returns node (2, 2) to rest, so (75, 72) is background again.
    EXPECT_EQ(Pixel(75, 72), kBackground);
    EXPECT_TRUE(pixel_test::Near(Pixel(16, 16), 0xFF00FF00u)) << std::hex << Pixel(16, 16);
    oak->Texture_Free(tex);
}

} // namespace
