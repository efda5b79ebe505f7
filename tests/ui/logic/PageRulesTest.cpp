#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ui/logic/GridRules.h"
#include "ui/logic/PageControls.h"
#include "ui/logic/WebLinks.h"

namespace glyphwell::ui {
namespace {

TEST(SystemGridMarks, OnlyTheMarkZonesToggle) {
    const struct {
        int x;
        int column;
    } cases[] = {{332, -1}, {333, 2}, {349, 2}, {350, -1}, {690, -1},
                 {691, 5},  {700, 5}, {704, 5}, {705, -1}, {0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(SystemGridMarkColumn(c.x), c.column) << "x = " << c.x;
    }
    // The zones fall on the check columns of the list's design widths.
    GridData grid(6);
    const int widths[] = {210, 120, 27, 210, 120, 27};
    for (int column = 0; column < 6; ++column) {
        grid.SetColumnWidth(column, widths[column]);
    }
    EXPECT_LE(grid.ColumnRight(1), 333);
    EXPECT_GE(grid.ColumnRight(2), 349);
    EXPECT_LE(grid.ColumnRight(4), 691);
    EXPECT_GE(grid.ColumnRight(5), 704);
}

GridData TwoRowList() {
    GridData grid(6);
    grid.SetRowCount(2);
    const char* names[2][2] = {{"文泉驿微米黑", "DejaVu Sans"}, {"AR PL UMing CN", ""}};
    for (int row = 0; row < 2; ++row) {
        for (int half = 0; half < 2; ++half) {
            grid.SetText(row, 3 * half, names[row][half]);
            grid.SetText(row, 3 * half + 1, names[row][half]);
        }
    }
    grid.SetChecked(0, 5, true);
    return grid;
}

TEST(CustomPreviewText, FillsThePreviewColumnsAndEmptyTextRestoresTheNames) {
    GridData grid = TwoRowList();
    ApplyCustomPreviewText(grid, "软件这么好");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(grid.Text(row, 0), "软件这么好");
        EXPECT_EQ(grid.Text(row, 3), "软件这么好");
    }
    EXPECT_EQ(grid.Text(0, 4), "DejaVu Sans");  // the name columns stay
    ApplyCustomPreviewText(grid, "");
    EXPECT_EQ(grid.Text(0, 0), "文泉驿微米黑");
    EXPECT_EQ(grid.Text(0, 3), "DejaVu Sans");  // the name, not the mark beside it
    EXPECT_EQ(grid.Text(1, 0), "AR PL UMing CN");
    EXPECT_EQ(grid.Text(1, 3), "");
    EXPECT_TRUE(grid.Checked(0, 5));
}

TEST(CheckRules, ToggleNeedsACurrentRowAndSelectAllReachesEveryRow) {
    GridData grid = TwoRowList();
    ToggleCurrentRowCheck(grid, 2);  // no current row
    EXPECT_FALSE(grid.Checked(0, 2));
    EXPECT_FALSE(grid.Checked(1, 2));
    grid.SetCurrentRow(1);
    ToggleCurrentRowCheck(grid, 2);
    EXPECT_TRUE(grid.Checked(1, 2));
    ToggleCurrentRowCheck(grid, 2);
    EXPECT_FALSE(grid.Checked(1, 2));

    SetColumnsChecked(grid, {2, 5}, true);
    // The empty right half of the last, half-filled row is marked too.
    EXPECT_TRUE(grid.Checked(1, 5));
    EXPECT_TRUE(grid.Checked(0, 2));
    SetColumnsChecked(grid, {2}, false);
    EXPECT_FALSE(grid.Checked(0, 2));
    EXPECT_TRUE(grid.Checked(0, 5));
}

platform::ServiceAddresses Addresses() {
    platform::ServiceAddresses a;
    a.site = "http://127.0.0.1:8426";
    a.imageSearch = "http://images.example/search?q=";
    a.webSearch = "http://search.example/s?wd=";
    a.fontRecognition = "http://recognize.example/";
    a.sharedFonts = "ftp://user:secret@share.example/";
    return a;
}

TEST(WebLinks, AddressesOfTheBoxesButtonsAndSearch) {
    const platform::ServiceAddresses a = Addresses();
    const struct {
        ControlId box;
        const char* address;
    } boxes[] = {
        {ControlId::kAdvertisementBox, "http://127.0.0.1:8426/ad.html"},  // 超文本浏览框1
        {ControlId::kDesignShopBox, "http://127.0.0.1:8426/tmall.html"},  // 超文本浏览框2
        {ControlId::kDesignResourcesBox, "http://127.0.0.1:8426/ziyuan.html"},  // 超文本浏览框3
        {ControlId::kGalleryBox,  // 超文本浏览框4
         "http://images.example/search?q=%E8%AE%BE%E8%AE%A1%E4%BD%9C%E5%93%81%E6%AC%A3%E8%B5%8F"},
        {ControlId::kSharedFontsBox, "ftp://user:secret@share.example/"},  // 超文本浏览框5
        {ControlId::kFontCanvas, ""},
    };
    for (const auto& b : boxes) {
        EXPECT_EQ(BrowserBoxStartAddress(b.box, a), b.address) << PageControl(b.box).name;
    }
    EXPECT_EQ(LinkButtonAddress(ControlId::kDesignSoftwareLink, a),
              "http://127.0.0.1:8426/ziyuan.html");
    EXPECT_EQ(LinkButtonAddress(ControlId::kFontSitesLink, a), "http://127.0.0.1:8426/xiazai.html");
    EXPECT_EQ(LinkButtonAddress(ControlId::kCloudResourcesLink, a),
              "http://127.0.0.1:8426/wangpan/wangpan.html");
    EXPECT_EQ(LinkButtonAddress(ControlId::kSiteDirectoryLink, a),
              "http://127.0.0.1:8426/daohang.html");
    EXPECT_EQ(LinkButtonAddress(ControlId::kWebSearchButton, a), "");
    // Typed text goes after the query address as it stands.
    EXPECT_EQ(WebSearchAddress(a, "方正 宋体 & abc"), "http://search.example/s?wd=方正 宋体 & abc");
    EXPECT_EQ(WebSearchAddress(a, ""), "http://search.example/s?wd=");
    EXPECT_EQ(HomePageAddress(a), "http://127.0.0.1:8426");
}

TEST(WebLinks, AboutBoxHasSixLines) {
    std::istringstream text(AboutText(Addresses()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("软件名称：", 0), 0u);
    EXPECT_NE(lines[2].find("网站：http://127.0.0.1:8426"), std::string::npos);
    EXPECT_EQ(lines[3].find_first_not_of(' '), std::string::npos);
    EXPECT_NE(lines[4].find("QQ："), std::string::npos);
    EXPECT_NE(lines[5].find("微博："), std::string::npos);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("    ", 0), 0u) << i;
    }
}

TEST(PageControlsTable, NamesAreUniqueAndContainersComeFirst) {
    std::vector<std::string> seen;
    for (const ControlInfo& control : PageControls()) {
        for (const std::string& name : seen) {
            EXPECT_NE(name, control.name);
        }
        if (control.page < 0) {
            // A control inside another is created after it.
            bool containerSeen = false;
            for (const std::string& name : seen) {
                containerSeen = containerSeen || name == PageControl(control.container).name;
            }
            EXPECT_TRUE(containerSeen) << control.name;
        } else {
            EXPECT_LT(control.page, 8) << control.name;
        }
        seen.push_back(control.name);
    }
    EXPECT_EQ(seen.size(), 70u);
    EXPECT_STREQ(PageControl(ControlId::kCustomPreviewBox).name, "编辑框2");
    EXPECT_STREQ(PageControl(ControlId::kCustomPreviewBox).text, "软件这么好妈妈知道吗？");
}

TEST(GridRules, SearchColumnWidthsNarrowFromNineteenMatches) {
    struct Case {
        int width, matches, column0, column1;
    } cases[] = {
        {700, 1, 466, 181},
        {700, 18, 466, 181},
        {700, 19, 466, 163},
        {700, 500, 466, 163},
        // 467.33 truncated, not 233 * 2
        {701, 18, 467, 181},
        {702, 19, 468, 164},
    };
    for (const Case& c : cases) {
        SearchColumns columns = SearchColumnWidths(c.width, c.matches);
        EXPECT_EQ(columns.column0, c.column0) << c.width << " " << c.matches;
        EXPECT_EQ(columns.column1, c.column1) << c.width << " " << c.matches;
    }
}

}  // namespace
}  // namespace glyphwell::ui
