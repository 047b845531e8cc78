// Image strips: loading from resources, PNG data and user files, editing,
// saving, aliases and copies.
#include "ui/foundation/ZUDPToolBarImages.h"

#include "framework/win/Clipboard.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/foundation.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "tests/ui/foundation/LibraryResourceIds.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace striptest;

namespace {

using trovtest::kMagenta;
const COLORREF kBlue = RGB(0, 0, 255);

std::string Windows(const std::string& path) { return trovtest::Backslashed(path); }

// A strip of n 16x15 cells, cell i filled with colour (i + 1) * 10 in red.
HBITMAP CellStrip24(int cells)
{
    return MakeDib(16 * cells, 15, 24, [](int x, int) { return Argb(0, (x / 16 + 1) * 10, 0, 0); });
}

// One image as the image editor leaves it: a bitmap compatible with the
// screen (32 bits here, its alpha bytes left 0 by GDI) in the button-face
// colour with one pixel drawn at (0, 0).
HBITMAP DrawnLikeTheEditor(COLORREF drawn, CSize size = CSize(16, 15))
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all = {0, 0, size.cx, size.cy};
    ::FillRect(dc, &all, static_cast<HBRUSH>(g_uiEnvironment.m_brushButtonFace.m_hObject));
    ::SetPixel(dc, 0, 0, drawn);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// A pixel of an image of the strip as a drawing pass puts it on magenta.
COLORREF DrawnPixel(CZUDPToolBarImages& strip, int nIndex, CPoint at)
{
    trovtest::DibCanvas canvas(16, 15);
    canvas.Fill(kMagenta);
    CDC dc;
    dc.Attach(canvas.Dc());
    CZUDPImageDrawState ds;
    if (strip.BeginDrawing(ds)) {
        strip.RenderImage(&dc, 0, 0, nIndex);
        strip.FinishDrawing(ds);
    }
    dc.Detach();
    return canvas.Pixel(at.x, at.y);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ToolBarImagesLoadTest, ResourceIdAddedTwiceAppendsOnceAndReplacingForgetsIds)
{
    CZUDPToolBarImages strip;
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8, nullptr, TRUE));
    EXPECT_EQ(2, strip.GetCount());
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8, nullptr, TRUE));
    EXPECT_EQ(2, strip.GetCount());
    ASSERT_TRUE(strip.LoadFromResourceId(IDR_TEST_ALPHA_PNG, nullptr, TRUE));
    EXPECT_EQ(3, strip.GetCount());
    EXPECT_EQ(0, strip.GetResourceOffset(IDB_TEST_CLASSIC8));
    EXPECT_EQ(2, strip.GetResourceOffset(IDR_TEST_ALPHA_PNG));
    EXPECT_EQ(32, strip.GetBitsPerPixel());

    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8));
    EXPECT_EQ(2, strip.GetCount());
    EXPECT_EQ(0, strip.GetResourceCount());
    EXPECT_EQ(-1, strip.GetResourceOffset(IDR_TEST_ALPHA_PNG));

    EXPECT_FALSE(strip.LoadFromResourceId(17199));  // no such resource
    EXPECT_EQ(0, strip.GetCount());
}

TEST(ToolBarImagesLoadTest, ClassicLightGreyBecomesButtonFaceUnlessMappingIsOff)
{
    const COLORREF face = g_uiEnvironment.GetSysColorCached(COLOR_BTNFACE);
    CZUDPToolBarImages mapped;
    ASSERT_TRUE(mapped.LoadFromResourceId(IDB_TEST_CLASSIC8));
    EXPECT_EQ(face, PixelOf(mapped.GetImageBitmap(), 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), PixelOf(mapped.GetImageBitmap(), 2, 2));

    CZUDPToolBarImages plain;
    plain.SetMapTo3DColors(FALSE);
    ASSERT_TRUE(plain.LoadFromResourceId(IDB_TEST_CLASSIC8));
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), PixelOf(plain.GetImageBitmap(), 0, 0));
}

TEST(ToolBarImagesLoadTest, PngWithAlphaIsPremultipliedExactlyOnce)
{
    for (BOOL check : {FALSE, TRUE}) {
        CZUDPToolBarImages strip;
        strip.SetPremultipliedCheck(check);
        strip.SetImageSize(CSize(16, 16));
        ASSERT_TRUE(strip.LoadFromResourceId(IDR_TEST_ALPHA_PNG));
        EXPECT_EQ(32, strip.GetBitsPerPixel());
        EXPECT_EQ(Argb(128, 128, 0, 0), RawPixel(strip.GetImageBitmap(), 5, 5)) << check;
    }
}

TEST(PngImageTest, ResourcesBuffersAndFiles)
{
    CZUDPPngImage first, second;
    ASSERT_TRUE(first.LoadFromResource(IDR_TEST_ALPHA_PNG));
    ASSERT_TRUE(second.LoadFromResource(IDR_TEST_ALPHA_PNG));
    EXPECT_NE(first.m_hObject, second.m_hObject);
    EXPECT_EQ(CSize(16, 16), SizeOf(first));
    // Straight alpha as stored: the strip premultiplies.
    EXPECT_EQ(Argb(128, 255, 0, 0), RawPixel(first, 0, 0));

    CZUDPPngImage refused;
    EXPECT_FALSE(refused.LoadFromResource(IDB_TEST_CLASSIC8));  // a bitmap resource, not a PNG
    const BYTE garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(refused.LoadFromBuffer(garbage, sizeof(garbage)));
    EXPECT_FALSE(refused.LoadFromBuffer(nullptr, 0));
    EXPECT_EQ(nullptr, refused.m_hObject);

    // Rows come out in image order (the DIB is bottom-up).
    std::string opaque = PngFile32(3, 2, [](int x, int y) { return Argb(255, x * 100, y * 100, 7); });
    CZUDPPngImage decoded;
    ASSERT_TRUE(decoded.LoadFromBuffer(reinterpret_cast<const BYTE*>(opaque.data()), UINT(opaque.size())));
    EXPECT_EQ(32, BitsPerPixelOf(decoded));
    EXPECT_EQ(RGB(200, 100, 7), PixelOf(decoded, 2, 1));
}

TEST(ToolBarImagesLoadTest, BarePngNameIsReadFromTheProgramFolder)
{
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module);
    folder.resize(folder.rfind('\\') + 1);
    std::string name = "strip-test-" + std::to_string(::GetCurrentProcessId()) + ".PNG";
    {
        trovtest::TempDir scratch;  // only to write the bytes
        std::string bytes = PngFile32(32, 15, [](int x, int) { return x < 16 ? Argb(255, 0, 0, 255) : Argb(0, 0, 0, 0); });
        std::string path = scratch.Write("x.png", bytes);
        ASSERT_TRUE(::CopyFileA(Windows(path).c_str(), (folder + name).c_str(), FALSE));
    }
    CZUDPToolBarImages strip;
    BOOL loaded = strip.LoadFromFile(name.c_str());
    ::DeleteFileA((folder + name).c_str());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(strip.IsUserImages());
    EXPECT_EQ(CString((folder + name).c_str()), strip.GetUserImagesPath());
    EXPECT_EQ(2, strip.GetCount());
    EXPECT_EQ(32, strip.GetBitsPerPixel());
    EXPECT_EQ(Argb(255, 0, 0, 255), RawPixel(strip.GetImageBitmap(), 3, 3));
}

// A user file that cannot be used is refused, and the strip keeps the
// images it had: one that is no image, and one damaged as a crash, a full
// disk or another program leaves it, whose headers promise more than the
// file holds (the system's bitmap loader read past its end).  The load
// says why, for the program to tell; for a file that is not there it says
// nothing.  A reload for new system colours finds the file so damaged, and
// keeps the images too.
TEST(ToolBarImagesLoadTest, AUserFileThatCannotBeUsedIsRefusedWithWhyAndTheStripKeepsItsImages)
{
    trovtest::TempDir folder;
    const std::string good = BmpFile24(48, 15, [](int, int) { return kBlue; });
    const auto blue = [](int, int) { return Argb(0xFF, 0, 0, 0xFF); };
    const std::string bmp24 = BmpFile(32, 15, 24, blue), bmp32 = BmpFile(32, 15, 32, blue);
    const std::string png = PngFile32(32, 15, blue);
    struct Row {
        const char* what;
        const char* name;
        std::string bytes;  // none: no such file
        const char* why;
    };
    const std::vector<Row> rows = {
        {"height 150 over 15 rows, 24 bits", "rows24.bmp", WithField32(bmp24, 22, 150),
         "it holds fewer rows than its header promises"},
        {"height 150 over 15 rows, 32 bits", "rows32.bmp", WithField32(bmp32, 22, 150),
         "it holds fewer rows than its header promises"},
        {"pixel offset past the end, 24 bits", "offset24.bmp", WithField32(bmp24, 10, 100000),
         "its pixels are said to begin past the end of the file"},
        {"pixel offset past the end, 32 bits", "offset32.bmp", WithField32(bmp32, 10, 100000),
         "its pixels are said to begin past the end of the file"},
        {"cut in its last row", "cut.bmp", bmp24.substr(0, bmp24.size() - 3),
         "it holds fewer rows than its header promises"},
        {"no bitmap", "bad.bmp", "BM not a bitmap at all", "its header is of a kind the program does not read"},
        {"a PNG file cut in its image data", "cut.png", png.substr(0, png.size() - 40),
         "a chunk runs past the end of the file"},
        {"a PNG file of 150 rows over 15", "rows.png", PngFile32(32, 150, blue, 15),
         "it cannot be read as a PNG image"},
        {"no PNG", "bad.png", "\x89PNG\r\n\x1a\n broken", "it ends before its end chunk"},
        {"an empty file", "empty.bmp", "", "it is empty"},
        {"no file", "missing.bmp", {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = Windows(row.why != nullptr ? folder.Write(row.name, row.bytes) : folder.File(row.name));
        const std::string goodPath = Windows(folder.Write("good.bmp", good));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(goodPath.c_str()));
        HBITMAP before = strip.GetImageBitmap();
        CString why = "not told";
        EXPECT_FALSE(strip.LoadFromFile(path.c_str(), &why));
        const std::string expected =
            row.why != nullptr ? "The image file " + path + " cannot be used: " + row.why + "." : std::string();
        EXPECT_EQ(expected, std::string(why));
        EXPECT_EQ(before, strip.GetImageBitmap());
        EXPECT_EQ(3, strip.GetCount());
        EXPECT_EQ(CString(goodPath.c_str()), strip.GetUserImagesPath());
        EXPECT_EQ(OBJ_BITMAP, DWORD(::GetObjectType(before)));

        // The strip's own file damaged so meanwhile, then new colours.
        if (row.why == nullptr)
            continue;
        ASSERT_TRUE(::CopyFileA(path.c_str(), goodPath.c_str(), FALSE));
        EXPECT_FALSE(strip.ReloadForColorChange());
        EXPECT_EQ(3, strip.GetCount());
        EXPECT_EQ(kBlue, PixelOf(strip.GetImageBitmap(), 40, 7));
    }
}

TEST(ToolBarImagesSaveTest, ReadOnlyFileLoadsButDoesNotSave)
{
    trovtest::TempDir folder;
    std::string path = Windows(folder.Write("locked.bmp", BmpFile24(32, 15, [](int, int) { return kBlue; })));
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    CZUDPToolBarImages strip;
    EXPECT_TRUE(strip.LoadFromFile(path.c_str()));
    EXPECT_TRUE(strip.IsReadOnly());
    HBITMAP cell = CellStrip24(1);
    EXPECT_TRUE(strip.ReplaceImage(0, cell));
    EXPECT_FALSE(strip.SaveUserImages());
    ::DeleteObject(cell);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ToolBarImagesSaveTest, SavedFileLoadsBackAndShortWritesLeaveTheOldFile)
{
    trovtest::TempDir folder;
    const std::string original = BmpFile24(32, 15, [](int, int) { return kBlue; });
    std::string path = Windows(folder.Write("user.bmp", original));
    CZUDPToolBarImages strip;
    strip.SetMapTo3DColors(FALSE);
    ASSERT_TRUE(strip.LoadFromFile(path.c_str()));

    int writes = 0;
    {
        ScopedSeam<BOOL(HANDLE, const void*, DWORD, DWORD*)> counting(
            g_foundationSeams.writeFile, [&](HANDLE file, const void* data, DWORD count, DWORD* written) {
                ++writes;
                return ::WriteFile(file, data, count, written, nullptr);
            });
        EXPECT_TRUE(strip.SaveUserImages());  // nothing changed: nothing written
        EXPECT_EQ(0, writes);
    }

    HBITMAP red = CellStrip24(1);
    ASSERT_TRUE(strip.ReplaceImage(1, red));
    ::DeleteObject(red);
    ASSERT_TRUE(strip.IsModified());
    {
        // A full disk: the second write stops half-way.
        ScopedSeam<BOOL(HANDLE, const void*, DWORD, DWORD*)> full(
            g_foundationSeams.writeFile, [&](HANDLE file, const void* data, DWORD count, DWORD* written) {
                return ::WriteFile(file, data, ++writes == 1 ? count : count / 2, written, nullptr);
            });
        EXPECT_FALSE(strip.SaveUserImages());
    }
    EXPECT_TRUE(strip.IsModified());
    EXPECT_EQ(original, trovtest::TempDir::Read(folder.File("user.bmp")));
    EXPECT_EQ(std::vector<std::string>{"user.bmp"}, FilesIn(folder.Path()));

    ASSERT_TRUE(strip.SaveUserImages());
    EXPECT_FALSE(strip.IsModified());
    EXPECT_EQ(std::vector<std::string>{"user.bmp"}, FilesIn(folder.Path()));
    CZUDPToolBarImages back;
    back.SetMapTo3DColors(FALSE);
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    EXPECT_EQ(2, back.GetCount());
    EXPECT_EQ(kBlue, PixelOf(back.GetImageBitmap(), 3, 3));
    EXPECT_EQ(RGB(10, 0, 0), PixelOf(back.GetImageBitmap(), 19, 3));

    // Another path is written even when nothing changed; the strip keeps
    // its own.
    std::string copy = Windows(folder.File("copy.bmp"));
    EXPECT_TRUE(strip.SaveUserImages(copy.c_str()));
    EXPECT_EQ(CString(path.c_str()), strip.GetUserImagesPath());
    EXPECT_EQ(trovtest::TempDir::Read(folder.File("user.bmp")), trovtest::TempDir::Read(folder.File("copy.bmp")));

    CZUDPToolBarImages notUser;
    HBITMAP cells = CellStrip24(2);
    notUser.AppendBitmap(cells);
    ::DeleteObject(cells);
    EXPECT_FALSE(notUser.SaveUserImages(copy.c_str()));
}

// A user file of either depth, with an image drawn (as New does) and saved,
// holds every pixel of its own images as the file had it (a half-transparent
// colour not darkened again, a hidden colour under alpha 0, the classic
// light grey of a 24-bit file) and the new image in the file's terms; it
// loads back as the strip held it, and each save after a load writes the
// same bytes.
TEST(ToolBarImagesSaveTest, AUserFileKeepsItsPixelsAsReadAndLoadsBackTheSameAtEverySave)
{
    const COLORREF kDrawn = RGB(10, 20, 30);
    struct Case {
        int fileBits;
        std::vector<uint32_t> pixels;  // along the first row; the rest as the last one
        uint32_t newBackground;        // the new image's face, as the file holds it
    } cases[] = {
        {32,
         {Argb(0x80, 0xC8, 0x64, 0x32), Argb(0x80, 0xC9, 0x65, 0x33), Argb(0x00, 0xFF, 0xFF, 0xFF),
          Argb(0x40, 0x40, 0x40, 0x40), Argb(0xFF, 0x10, 0x20, 0x30)},
         ArgbOf(g_uiEnvironment.m_colorButtonFace)},
        {24,
         {ArgbOf(RGB(0xC0, 0xC0, 0xC0), 0), ArgbOf(RGB(0x80, 0x80, 0x80), 0), ArgbOf(RGB(0xFF, 0xFF, 0xFF), 0),
          ArgbOf(g_uiEnvironment.m_colorButtonFace, 0), ArgbOf(RGB(0x12, 0x34, 0x56), 0)},
         ArgbOf(RGB(0xC0, 0xC0, 0xC0), 0)},
    };
    // A row's ASSERT ends that row only.
    auto check = [&](const Case& c) {
        trovtest::TempDir folder;
        const std::string original = BmpFile(32, 15, c.fileBits, [&](int x, int y) {
            return y == 0 && x < int(c.pixels.size()) ? c.pixels[x] : c.pixels.back();
        });
        const std::string path = Windows(folder.Write("user.bmp", original));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        HBITMAP drawn = DrawnLikeTheEditor(kDrawn);
        ASSERT_EQ(2, strip.AppendBitmap(drawn));
        ::DeleteObject(drawn);
        ASSERT_TRUE(strip.SaveUserImages());

        const std::string saved = trovtest::TempDir::Read(folder.File("user.bmp"));
        const BmpContents file(saved), before(original);
        ASSERT_EQ(c.fileBits, file.BitCount());
        ASSERT_EQ(CSize(48, 15), CSize(file.Width(), file.Height()));
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(before.Pixel(x, y), file.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's images";
        EXPECT_EQ(c.newBackground, file.Pixel(32 + 5, 5)) << "the new image's face";

        // Load, compare with what the strip held, save again: the same bytes.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            CZUDPToolBarImages back;
            ASSERT_TRUE(back.LoadFromFile(path.c_str()));
            for (int x = 0; x < 48; ++x)
                for (int y : {0, 7}) {
                    if (c.fileBits == 32)
                        ASSERT_EQ(RawPixel(strip.GetImageBitmap(), x, y), RawPixel(back.GetImageBitmap(), x, y))
                            << "cycle " << cycle << ", pixel " << x << "," << y;
                    else
                        ASSERT_EQ(PixelOf(strip.GetImageBitmap(), x, y), PixelOf(back.GetImageBitmap(), x, y))
                            << "cycle " << cycle << ", pixel " << x << "," << y;
                }
            const std::string again = Windows(folder.File("again.bmp"));
            ASSERT_TRUE(back.SaveUserImages(again.c_str()));
            ASSERT_EQ(saved, trovtest::TempDir::Read(folder.File("again.bmp"))) << "cycle " << cycle;
            ASSERT_TRUE(::CopyFileA(again.c_str(), path.c_str(), FALSE));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileBits) + "-bit file");
        check(c);
    }
}

// A 32-bit user file written without alpha (every fourth byte 0, as many
// painting programs write 32 bits), bitmap or PNG, shows its images as
// their colours, not as nothing; with an image drawn and saved, it loads
// back showing them all, and a save after that load writes the same bytes.
TEST(ToolBarImagesSaveTest, AThirtyTwoBitUserFileWithoutAlphaShowsItsImagesAndKeepsThemAcrossSaves)
{
    const COLORREF kDrawn = RGB(10, 20, 30);
    auto filePixel = [](int x, int) { return x < 16 ? Argb(0, 0, 0, 0xFF) : Argb(0, 0xC8, 0x64, 0x32); };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"user.bmp", BmpFile(32, 15, 32, filePixel)},
        {"user.png", PngFile32(32, 15, filePixel)},
    };
    // A row's ASSERT ends that row only.
    auto check = [&](const Case& c) {
        trovtest::TempDir folder;
        const std::string path = Windows(folder.Write(c.name, c.bytes));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        ASSERT_EQ(32, strip.GetBitsPerPixel());
        EXPECT_EQ(kBlue, DrawnPixel(strip, 0, CPoint(3, 3))) << trovtest::ColorText(DrawnPixel(strip, 0, CPoint(3, 3)));
        EXPECT_EQ(RGB(0xC8, 0x64, 0x32), DrawnPixel(strip, 1, CPoint(3, 3)))
            << trovtest::ColorText(DrawnPixel(strip, 1, CPoint(3, 3)));
        HBITMAP drawn = DrawnLikeTheEditor(kDrawn);
        ASSERT_EQ(2, strip.AppendBitmap(drawn));
        ::DeleteObject(drawn);
        ASSERT_TRUE(strip.SaveUserImages());
        const std::string saved = trovtest::TempDir::Read(folder.File(c.name));

        CZUDPToolBarImages back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str()));
        ASSERT_EQ(3, back.GetCount());
        for (const CPoint& at : {CPoint(3, 3), CPoint(16 + 3, 3), CPoint(32, 0), CPoint(32 + 5, 5)})
            EXPECT_EQ(RawPixel(strip.GetImageBitmap(), at.x, at.y), RawPixel(back.GetImageBitmap(), at.x, at.y))
                << "pixel " << at.x << "," << at.y;
        EXPECT_EQ(kBlue, DrawnPixel(back, 0, CPoint(3, 3))) << "the file's image after a save";
        const std::string againName = std::string("again") + (c.name + 4);
        ASSERT_TRUE(back.SaveUserImages(Windows(folder.File(againName)).c_str()));
        EXPECT_EQ(saved, trovtest::TempDir::Read(folder.File(againName))) << "a save after the load";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

// A user PNG file with a drawn image saved is a PNG file again, which loads
// back with its alpha as the strip held it, and each save after a load
// writes the same bytes.
TEST(ToolBarImagesSaveTest, AUserPngFileIsWrittenAsPngAndLoadsBackTheSame)
{
    trovtest::TempDir folder;
    const std::string path = Windows(folder.Write("user.png", PngFile32(32, 15, [](int x, int y) {
        if (x + y == 0)
            return Argb(0x80, 0xC8, 0x64, 0x32);
        return x < 16 ? Argb(0xFF, 0, 0, 0xFF) : Argb(0x40, 0, 0xFF, 0);
    })));
    const std::string original = trovtest::TempDir::Read(folder.File("user.png"));
    CZUDPToolBarImages strip;
    ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
    HBITMAP drawn = DrawnLikeTheEditor(RGB(10, 20, 30));
    ASSERT_EQ(2, strip.AppendBitmap(drawn));
    ::DeleteObject(drawn);
    {
        // A full disk: the write stops half-way.  The save says so, and the
        // file is as it was, with nothing beside it.
        ScopedSeam<BOOL(HANDLE, const void*, DWORD, DWORD*)> full(
            g_foundationSeams.writeFile, [](HANDLE file, const void* data, DWORD count, DWORD* written) {
                return ::WriteFile(file, data, count / 2, written, nullptr);
            });
        EXPECT_FALSE(strip.SaveUserImages());
    }
    EXPECT_TRUE(strip.IsModified());
    EXPECT_EQ(original, trovtest::TempDir::Read(folder.File("user.png")));
    EXPECT_EQ(std::vector<std::string>{"user.png"}, FilesIn(folder.Path()));
    ASSERT_TRUE(strip.SaveUserImages());
    const std::string saved = trovtest::TempDir::Read(folder.File("user.png"));
    EXPECT_EQ(0, saved.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8))) << "a PNG file";
    for (int cycle = 1; cycle <= 2; ++cycle) {
        CZUDPToolBarImages back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str()));
        ASSERT_EQ(3, back.GetCount());
        EXPECT_EQ(32, back.GetBitsPerPixel());
        for (const CPoint& at : {CPoint(0, 0), CPoint(5, 5), CPoint(20, 3), CPoint(32, 0), CPoint(37, 5)})
            EXPECT_EQ(RawPixel(strip.GetImageBitmap(), at.x, at.y), RawPixel(back.GetImageBitmap(), at.x, at.y))
                << "cycle " << cycle << ", pixel " << at.x << "," << at.y;
        const std::string again = Windows(folder.File("again.png"));
        ASSERT_TRUE(back.SaveUserImages(again.c_str()));
        EXPECT_EQ(saved, trovtest::TempDir::Read(folder.File("again.png"))) << "cycle " << cycle;
        ASSERT_TRUE(::CopyFileA(again.c_str(), path.c_str(), FALSE));
    }
}

// A user strip rescaled for the screen (as the toolbars rescale it above 96
// DPI) writes its images at the file's size and depth: its own as read, and
// an image drawn at the rescaled size, appended or put in place of one of
// its own, brought back to that size; the file loads and rescales to what
// the strip showed.
TEST(ToolBarImagesSaveTest, ARescaledUserStripIsWrittenAtTheFilesSizeAndDepth)
{
    const COLORREF kDrawn = RGB(10, 20, 30);
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    auto check = [&](int fileBits) {
        trovtest::TempDir folder;
        const std::string original = BmpFile(32, 15, fileBits, [](int x, int) {
            return x < 16 ? Argb(0xFF, 0, 0, 0xFF) : Argb(0xFF, 0, 0xFF, 0);
        });
        const std::string path = Windows(folder.Write("user.bmp", original));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        ASSERT_TRUE(strip.ResampleByScale(1.25));
        ASSERT_EQ(CSize(20, 19), strip.GetImageSize());
        HBITMAP drawn = DrawnLikeTheEditor(kDrawn, strip.GetImageSize());
        ASSERT_EQ(2, strip.AppendBitmap(drawn));
        ASSERT_TRUE(strip.ReplaceImage(1, drawn));
        ::DeleteObject(drawn);
        ASSERT_TRUE(strip.SaveUserImages());

        const BmpContents file(trovtest::TempDir::Read(folder.File("user.bmp"))), before(original);
        ASSERT_EQ(fileBits, file.BitCount());
        ASSERT_EQ(CSize(48, 15), CSize(file.Width(), file.Height()));
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(before.Pixel(x, y), file.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's image";
        const uint32_t faceInTheFile = fileBits == 32 ? ArgbOf(face) : ArgbOf(RGB(0xC0, 0xC0, 0xC0), 0);
        EXPECT_EQ(faceInTheFile, file.Pixel(16 + 10, 10)) << "the replaced image";
        EXPECT_EQ(faceInTheFile, file.Pixel(32 + 10, 10)) << "the new image";

        CZUDPToolBarImages back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str()));
        EXPECT_EQ(3, back.GetCount());
        ASSERT_TRUE(back.ResampleByScale(1.25));
        EXPECT_EQ(CSize(20, 19), back.GetImageSize());
        EXPECT_EQ(3, back.GetCount());
        for (int x : {3, 20 + 12, 40 + 12})
            EXPECT_EQ(PixelOf(strip.GetImageBitmap(), x, 12), PixelOf(back.GetImageBitmap(), x, 12)) << x;
    };
    for (int fileBits : {24, 32}) {
        SCOPED_TRACE(std::to_string(fileBits) + "-bit file");
        check(fileBits);
    }
}

// Under a right-to-left layout a user strip shows its images mirrored, the
// file's and the drawn ones alike, whether the layout came before the file
// was read, after it, across a colour change's reload or a rescale; the
// file it writes holds them as they were read and drawn.
TEST(ToolBarImagesSaveTest, UserImagesShownMirroredAreWrittenAsReadAndDrawn)
{
    const COLORREF kDrawn = RGB(10, 20, 30), kMark = RGB(255, 0, 0);
    // Each of the file's images is blue with a red mark at its top left.
    const std::string original =
        BmpFile(32, 15, 24, [&](int x, int y) { return x % 16 == 0 && y == 0 ? ArgbOf(kMark, 0) : ArgbOf(kBlue, 0); });
    enum class Then { Nothing, Reload, Rescale };
    struct Case {
        const char* what;
        bool mirroredBeforeTheLoad;
        Then then;
    } cases[] = {
        {"read under the layout", true, Then::Nothing},
        {"read before the layout", false, Then::Nothing},
        {"read under the layout, reloaded for new colours", true, Then::Reload},
        {"read under the layout, rescaled", true, Then::Rescale},
    };
    SavedStripStatics saved;
    // A row's ASSERT ends that row only.
    auto check = [&](const Case& c) {
        trovtest::TempDir folder;
        const std::string path = Windows(folder.Write("user.bmp", original));
        CZUDPToolBarImages::SetMirrorImages(c.mirroredBeforeTheLoad);
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        CZUDPToolBarImages::SetMirrorImages(TRUE);
        const int markAt = PixelOf(strip.GetImageBitmap(), 0, 0) == kMark ? 0 : 15;
        EXPECT_EQ(kMark, PixelOf(strip.GetImageBitmap(), markAt, 0));
        if (c.then == Then::Reload) {
            ASSERT_TRUE(strip.ReloadForColorChange());
            EXPECT_EQ(kMark, PixelOf(strip.GetImageBitmap(), markAt, 0)) << "the reload shows them as the load did";
        }
        if (c.then == Then::Rescale) {
            ASSERT_TRUE(strip.ResampleByScale(1.25));
        }
        HBITMAP drawn = DrawnLikeTheEditor(kDrawn, strip.GetImageSize());
        ASSERT_EQ(2, strip.AppendBitmap(drawn));
        ::DeleteObject(drawn);
        if (c.then != Then::Rescale) {
            EXPECT_EQ(kDrawn, PixelOf(strip.GetImageBitmap(), 32 + markAt, 0))
                << "the drawn image shows as the file's do";
        }
        ASSERT_TRUE(strip.SaveUserImages());

        const BmpContents file(trovtest::TempDir::Read(folder.File("user.bmp"))), before(original);
        ASSERT_EQ(CSize(48, 15), CSize(file.Width(), file.Height()));
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(before.Pixel(x, y), file.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's images";
        // Brought back from the rescaled size, the drawn pixel is blended
        // with the face beside it.
        const uint32_t faceInTheFile = ArgbOf(RGB(0xC0, 0xC0, 0xC0), 0);
        if (c.then == Then::Rescale) {
            EXPECT_NE(faceInTheFile, file.Pixel(32, 0)) << "the drawn pixel where it was drawn";
        } else {
            EXPECT_EQ(ArgbOf(kDrawn, 0), file.Pixel(32, 0)) << "the drawn pixel where it was drawn";
        }
        EXPECT_EQ(faceInTheFile, file.Pixel(32 + 15, 0)) << "the drawn image's face";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

TEST(ToolBarImagesEditTest, ReplaceImageOnlyInsideTheStrip)
{
    trovtest::TempDir folder;
    std::string path = Windows(folder.Write("user.bmp", BmpFile24(48, 15, [](int, int) { return kBlue; })));
    HBITMAP cell = CellStrip24(1);
    struct Case {
        int index;
        BOOL result;
    } cases[] = {{-1, FALSE}, {3, FALSE}, {100, FALSE}, {0, TRUE}, {2, TRUE}};
    for (const Case& c : cases) {
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        EXPECT_EQ(c.result, strip.ReplaceImage(c.index, cell)) << c.index;
        EXPECT_EQ(c.result, strip.IsModified()) << c.index;
        if (c.result) {
            EXPECT_EQ(RGB(10, 0, 0), PixelOf(strip.GetImageBitmap(), c.index * 16 + 4, 4));
        }
    }
    CZUDPToolBarImages resource;
    ASSERT_TRUE(resource.LoadFromResourceId(IDB_TEST_CLASSIC8));
    EXPECT_FALSE(resource.ReplaceImage(0, cell));  // not a user strip
    ::DeleteObject(cell);
}

// An icon appended without alpha is drawn over the button face: an opaque
// picture whatever the icon's own alpha, in a strip of either depth and in
// one without a depth yet, which it leaves without alpha.
TEST(ToolBarImagesEditTest, AnIconAppendedWithoutAlphaIsAnOpaquePictureOverTheFace)
{
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    // A 32-bit icon: transparent but for an opaque green column.
    HBITMAP colour = MakeDib(16, 15, 32, [](int x, int) { return x == 5 ? Argb(0xFF, 0, 0xFF, 0) : 0u; });
    HBITMAP mask = ::CreateBitmap(16, 15, 1, 1, nullptr);
    ICONINFO info = {TRUE, 0, 0, mask, colour};
    HICON icon = ::CreateIconIndirect(&info);
    ASSERT_NE(nullptr, icon);
    for (const int stripBits : {0, 24, 32}) {
        SCOPED_TRACE(stripBits == 0 ? std::string("an empty strip") : std::to_string(stripBits) + "-bit strip");
        CZUDPToolBarImages strip;
        if (stripBits != 0) {
            HBITMAP first = MakeDib(16, 15, stripBits, [](int, int) { return Argb(0xFF, 0, 0, 0xFF); });
            ASSERT_EQ(0, strip.AppendBitmap(first, TRUE));
            ::DeleteObject(first);
        }
        const int index = strip.AppendIcon(icon, FALSE);
        ASSERT_EQ(stripBits != 0 ? 1 : 0, index);
        EXPECT_EQ(stripBits, strip.GetBitsPerPixel());
        EXPECT_EQ(RGB(0, 255, 0), DrawnPixel(strip, index, CPoint(5, 5)));
        EXPECT_EQ(face, DrawnPixel(strip, index, CPoint(9, 9)))
            << trovtest::ColorText(DrawnPixel(strip, index, CPoint(9, 9)));
        if (stripBits == 32) {
            EXPECT_EQ(ArgbOf(face), RawPixel(strip.GetImageBitmap(), 16 + 9, 9));
        }
    }
    ::DestroyIcon(icon);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
}

// A user file whose size is no whole number of cells (16 x 15 here), as a
// crash, a full disk or another program leaves it, holds its whole cells
// only: a width of 40 pixels two images, one of 8 pixels or one row high
// none.  An image the user draws goes in the cell after the last whole
// one, whole: the columns past that cell and the rows of a file too low for
// one are left out, and the file written holds whole cells, the file's own
// as they were, and loads back so.
TEST(ToolBarImagesEditTest, AnImageAppendedToAUserFileOfPartCellsTakesAWholeCellOfItsOwn)
{
    const COLORREF kDrawn = RGB(10, 20, 30);
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    struct Row {
        const char* what;
        int width, height, bits;
        bool png;
        int cells;  // the whole cells the file holds
    };
    const Row rows[] = {
        {"40 pixels wide, 24 bits", 40, 15, 24, false, 2},
        {"40 pixels wide, 32 bits", 40, 15, 32, false, 2},
        {"40 pixels wide, PNG", 40, 15, 32, true, 2},
        {"8 pixels wide, 24 bits", 8, 15, 24, false, 0},
        {"8 pixels wide, 32 bits", 8, 15, 32, false, 0},
        {"1 pixel high, 24 bits", 32, 1, 24, false, 0},
        {"1 pixel high, 32 bits", 32, 1, 32, false, 0},
        {"1 pixel high, PNG", 32, 1, 32, true, 0},
    };
    // Every column of the file a colour of its own.
    const auto pixel = [](int x, int) { return Argb(0xFF, x * 6, 0x40, 0xFF - x * 6); };
    auto check = [&](const Row& row) {
        trovtest::TempDir folder;
        const std::string original = row.png ? PngFile32(row.width, row.height, pixel)
                                             : BmpFile(row.width, row.height, row.bits, pixel);
        const std::string path = Windows(folder.Write(row.png ? "user.png" : "user.bmp", original));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        EXPECT_EQ(row.cells, strip.GetCount()) << "the whole cells the file holds";
        HBITMAP drawn = DrawnLikeTheEditor(kDrawn);
        EXPECT_EQ(row.cells, strip.AppendBitmap(drawn));
        ::DeleteObject(drawn);
        const int at = row.cells * 16;
        EXPECT_EQ(CSize(at + 16, 15), SizeOf(strip.GetImageBitmap()));
        EXPECT_EQ(kDrawn, PixelOf(strip.GetImageBitmap(), at, 0)) << "the pixel drawn";
        EXPECT_EQ(face, PixelOf(strip.GetImageBitmap(), at + 15, 14)) << "the new image's last pixel";
        EXPECT_EQ(kDrawn, DrawnPixel(strip, row.cells, CPoint(0, 0))) << "the new image as drawn";

        ASSERT_TRUE(strip.SaveUserImages());
        CZUDPToolBarImages back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str()));
        EXPECT_EQ(row.cells + 1, back.GetCount());
        EXPECT_EQ(CSize(at + 16, 15), SizeOf(back.GetImageBitmap()));
        EXPECT_EQ(kDrawn, PixelOf(back.GetImageBitmap(), at, 0)) << "the pixel drawn, loaded back";
        EXPECT_EQ(face, PixelOf(back.GetImageBitmap(), at + 15, 14)) << "the new image's face, loaded back";
        if (!row.png) {
            const BmpContents file(trovtest::TempDir::Read(folder.File("user.bmp"))), before(original);
            ASSERT_EQ(row.bits, file.BitCount());
            for (int y = 0; y < 15 && row.cells > 0; ++y)
                for (int x = 0; x < at; ++x)
                    ASSERT_EQ(before.Pixel(x, y), file.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's";
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        check(row);
    }
}

TEST(ToolBarImagesEditTest, AppendingCountsAndMakesIconsOnlyForHeldImages)
{
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    HBITMAP wide = MakeDib(320, 16, 24, [](int x, int) { return Argb(0, x % 256, 0, 0); });
    EXPECT_EQ(19, strip.AppendBitmap(wide, TRUE));
    ::DeleteObject(wide);
    EXPECT_EQ(20, strip.GetCount());
    EXPECT_EQ(nullptr, strip.MakeIcon(20));
    EXPECT_EQ(nullptr, strip.MakeIcon(-1));
    HICON icon = strip.MakeIcon(19);
    EXPECT_NE(nullptr, icon);
    ::DestroyIcon(icon);

    // A 24-bit cell appended to a 32-bit strip is opaque.
    CZUDPToolBarImages alpha;
    HBITMAP clear = MakeDib(16, 15, 32, [](int, int) { return Argb(0, 0, 0, 0); });
    HBITMAP solid = CellStrip24(1);
    EXPECT_EQ(0, alpha.AppendBitmap(clear, TRUE));
    EXPECT_EQ(1, alpha.AppendBitmap(solid));
    EXPECT_EQ(0u, RawPixel(alpha.GetImageBitmap(), 3, 3));
    EXPECT_EQ(Argb(255, 10, 0, 0), RawPixel(alpha.GetImageBitmap(), 19, 3));
    ::DeleteObject(clear);
    ::DeleteObject(solid);
}

// An image drawn without alpha (the image editor's) shows as drawn,
// appended or put in place of another, in a user file of either depth, and
// the strip keeps the file's depth; a bitmap with alpha keeps its
// transparency where the strip draws by alpha, and does not change the
// depth of a strip that does not.
TEST(ToolBarImagesEditTest, ImagesWithoutAlphaShowAsDrawnAndTheStripKeepsTheFilesDepth)
{
    const COLORREF kDrawn = RGB(10, 20, 30);
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    ASSERT_NE(kMagenta, face);
    struct Case {
        const char* what;
        int fileBits;
        bool replace;
        bool withAlpha;
    } cases[] = {
        {"drawn, appended to a 24-bit file", 24, false, false},
        {"drawn, appended to a 32-bit file", 32, false, false},
        {"drawn, in place of an image of a 24-bit file", 24, true, false},
        {"drawn, in place of an image of a 32-bit file", 32, true, false},
        {"with alpha, appended to a 32-bit file", 32, false, true},
        {"with alpha, appended to a 24-bit file", 24, false, true},
    };
    trovtest::TempDir folder;
    // A row's ASSERT ends that row only.
    auto check = [&](const Case& c) {
        const std::string path = Windows(folder.Write(
            "user" + std::to_string(c.fileBits) + ".bmp",
            BmpFile(32, 15, c.fileBits, [](int, int) { return Argb(0xFF, 0, 0, 255); })));
        CZUDPToolBarImages strip;
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        // Half-transparent red at (0, 0) on a transparent image.
        HBITMAP bitmap = c.withAlpha
                             ? MakeDib(16, 15, 32, [](int x, int y) { return x + y == 0 ? Argb(128, 128, 0, 0) : 0u; })
                             : DrawnLikeTheEditor(kDrawn);
        const int index = c.replace ? 1 : 2;
        if (c.replace)
            ASSERT_TRUE(strip.ReplaceImage(index, bitmap));
        else
            ASSERT_EQ(index, strip.AppendBitmap(bitmap));
        ::DeleteObject(bitmap);
        EXPECT_EQ(c.fileBits, strip.GetBitsPerPixel());
        EXPECT_EQ(c.fileBits, BitsPerPixelOf(strip.GetImageBitmap()));
        EXPECT_EQ(RGB(0, 0, 255), DrawnPixel(strip, 0, CPoint(3, 3))) << "the file's image";
        if (c.withAlpha) {
            if (c.fileBits == 32) {
                EXPECT_EQ(kMagenta, DrawnPixel(strip, index, CPoint(3, 3))) << "transparent stays transparent";
            }
            return;
        }
        EXPECT_EQ(kDrawn, DrawnPixel(strip, index, CPoint(0, 0)))
            << trovtest::ColorText(DrawnPixel(strip, index, CPoint(0, 0)));
        EXPECT_EQ(face, DrawnPixel(strip, index, CPoint(5, 5)))
            << trovtest::ColorText(DrawnPixel(strip, index, CPoint(5, 5)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

TEST(ToolBarImagesEditTest, AliasFollowsEveryChangeOfItsSourceAndRefusesItsOwn)
{
    auto source = std::make_unique<CZUDPToolBarImages>();
    HBITMAP cells = CellStrip24(2);
    source->AppendBitmap(cells);
    CZUDPToolBarImages alias;
    ASSERT_TRUE(source->AliasInto(alias));
    EXPECT_TRUE(alias.IsAlias());
    EXPECT_TRUE(alias.IsReadOnly());
    EXPECT_EQ(source->GetImageBitmap(), alias.GetImageBitmap());
    EXPECT_EQ(2, alias.GetCount());
    EXPECT_FALSE(alias.AliasInto(*source));  // an alias is nobody's source

    // The source replaces its bitmap on append: the alias follows at once.
    source->AppendBitmap(cells);
    EXPECT_EQ(source->GetImageBitmap(), alias.GetImageBitmap());
    EXPECT_EQ(4, alias.GetCount());
    source->ConvertToGray();
    EXPECT_EQ(source->GetImageBitmap(), alias.GetImageBitmap());

    // The alias changes nothing.
    EXPECT_EQ(-1, alias.AppendBitmap(cells));
    EXPECT_FALSE(alias.LoadFromResourceId(IDB_TEST_CLASSIC8));
    alias.RemoveAllImages();
    EXPECT_EQ(4, alias.GetCount());
    EXPECT_FALSE(source->DuplicateInto(alias));

    // Drawing an alias draws its source's pixels.
    CZUDPImageDrawState ds;
    ASSERT_TRUE(alias.BeginDrawing(ds));
    alias.FinishDrawing(ds);

    source->RemoveAllImages();
    EXPECT_EQ(nullptr, alias.GetImageBitmap());
    EXPECT_EQ(0, alias.GetCount());
    source->AppendBitmap(cells);
    EXPECT_EQ(2, alias.GetCount());
    source.reset();
    EXPECT_EQ(nullptr, alias.GetImageBitmap());
    EXPECT_EQ(0, alias.GetCount());
    EXPECT_FALSE(alias.BeginDrawing(ds));
    ::DeleteObject(cells);
}

TEST(ToolBarImagesEditTest, DuplicateCopiesPixelsAndRememberedIds)
{
    CZUDPToolBarImages strip;
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8, nullptr, TRUE));
    strip.SetTransparentColor(kMagenta);
    CZUDPToolBarImages copy;
    ASSERT_TRUE(strip.DuplicateInto(copy));
    EXPECT_NE(strip.GetImageBitmap(), copy.GetImageBitmap());
    EXPECT_EQ(2, copy.GetCount());
    EXPECT_EQ(kMagenta, copy.GetTransparentColor());
    EXPECT_EQ(0, copy.GetResourceOffset(IDB_TEST_CLASSIC8));
    EXPECT_EQ(PixelOf(strip.GetImageBitmap(), 2, 2), PixelOf(copy.GetImageBitmap(), 2, 2));
    // The copy reloads from the same resources.
    EXPECT_TRUE(copy.ReloadForColorChange());
    EXPECT_EQ(2, copy.GetCount());
}

TEST(ToolBarImagesEditTest, RegionCoversEverythingButTheKeyColour)
{
    HBITMAP bitmap = MakeDib(5, 3, 24, [](int x, int y) { return (x == 1 || (x == 3 && y == 2)) ? 0xFF00FFu : 0x0000FFu; });
    HRGN region = CZUDPToolBarImages::RegionFromBitmap(bitmap, kMagenta);
    ASSERT_NE(nullptr, region);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(!(x == 1 || (x == 3 && y == 2)), bool(::PtInRegion(region, x, y))) << x << "," << y;
    EXPECT_FALSE(::PtInRegion(region, 5, 0));
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
    EXPECT_EQ(nullptr, CZUDPToolBarImages::RegionFromBitmap(nullptr, kMagenta));
}

TEST(ToolBarImagesEditTest, ClipboardGetsTheImageOrTheUserIsTold)
{
    CZUDPToolBarImages strip;
    HBITMAP cells = CellStrip24(2);
    strip.AppendBitmap(cells);
    ::DeleteObject(cells);
    std::vector<std::string> shown;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> box(g_frameworkSeams.messageBox,
                                                             [&](HWND, const char* text, const char*, UINT) {
                                                                 shown.push_back(text);
                                                                 return IDOK;
                                                             });
    ASSERT_TRUE(strip.PutImageOnClipboard(1));
    HBITMAP pasted = AfxClipboardGetBitmapCopy(nullptr);
    ASSERT_NE(nullptr, pasted);
    EXPECT_EQ(CSize(16, 15), SizeOf(pasted));
    EXPECT_EQ(RGB(20, 0, 0), PixelOf(pasted, 5, 5));
    ::DeleteObject(pasted);
    EXPECT_TRUE(shown.empty());

    EXPECT_FALSE(strip.PutImageOnClipboard(2));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Can't copy bitmap image into the clipboard!", shown[0]);
}

TEST(ToolBarImagesLoadTest, ColourChangeReloadRemapsAndGreysAgain)
{
    CZUDPToolBarImages strip;
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8, nullptr, TRUE));
    ASSERT_TRUE(strip.ConvertToGray(100));
    COLORREF red = PixelOf(strip.GetImageBitmap(), 2, 2);
    EXPECT_EQ(GetRValue(red), GetGValue(red));  // grey
    ASSERT_TRUE(strip.ReloadForColorChange());
    EXPECT_TRUE(strip.IsGreyed());
    EXPECT_EQ(2, strip.GetCount());
    EXPECT_EQ(red, PixelOf(strip.GetImageBitmap(), 2, 2));
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, strip.GetShadowColor());
}

TEST(ToolBarImagesLoadTest, MirroredLayoutMirrorsEachImageOnceAlsoAfterAReload)
{
    SavedStripStatics saved;
    CZUDPToolBarImages::SetMirrorImages(TRUE);
    CZUDPToolBarImages strip;
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_TEST_CLASSIC8, nullptr, TRUE));
    // The red pixel at (2, 2) of the first 16-pixel cell.
    EXPECT_EQ(RGB(255, 0, 0), PixelOf(strip.GetImageBitmap(), 13, 2));
    ASSERT_TRUE(strip.ReloadForColorChange());
    EXPECT_EQ(RGB(255, 0, 0), PixelOf(strip.GetImageBitmap(), 13, 2));
    EXPECT_NE(RGB(255, 0, 0), PixelOf(strip.GetImageBitmap(), 2, 2));
}

} // namespace

namespace {

// A DLL that links the library draws a strip at each load, and the process
// goes on after each unload: the strips' shared DCs go with the DLL, so
// that load after load leaves no GDI object (the first load may make what
// the system keeps for good).
TEST(ToolBarImagesTest, ADllThatDrawsStripsLeavesNoGdiObjectAtItsUnloading)
{
    const std::string module = trovtest::HelperFolder() + "trov_library_drawing_module.dll";
    const auto drawOnce = [&] {
        HMODULE hModule = ::LoadLibraryA(module.c_str());
        if (hModule == nullptr)
            return false;
        const auto draw =
            reinterpret_cast<BOOL (*)()>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "DrawAToolbarStrip")));
        const bool bDrawn = draw != nullptr && draw();
        ::FreeLibrary(hModule);
        return bDrawn;
    };
    ASSERT_TRUE(drawOnce()) << module << " is beside the program and draws its strip";
    const int before = trovtest::CountLiveGdiObjects();
    ASSERT_GE(before, 0) << "the process's GDI objects can be counted";
    constexpr int kLoads = 10;
    for (int i = 0; i < kLoads; ++i)
        ASSERT_TRUE(drawOnce());
    EXPECT_EQ(before, trovtest::CountLiveGdiObjects()) << "GDI objects stay after " << kLoads << " loads";
}

} // namespace
