// A verdict's note goes under the page's heading, or at the top of its body.
#include "guide/page_note.h"

#include <gtest/gtest.h>

namespace {

TEST(PageNote, GoesUnderTheHeadingOrAtTheTopOfTheBody) {
    const struct {
        const char* page;
        const char* expected;
    } cases[] = {
        {"<html><body bgcolor=\"#fff\"><h3>Title</h3><p>text</p><h3>Other</h3></body></html>",
         "<html><body bgcolor=\"#fff\"><h3>Title</h3>NOTE<p>text</p><h3>Other</h3></body></html>"},
        {"<html><body bgcolor=\"#fff\"><p>text</p></body></html>",
         "<html><body bgcolor=\"#fff\">NOTE<p>text</p></body></html>"},
        {"<p>text</p>", "NOTE<p>text</p>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithNote(c.page, "NOTE"), c.expected) << c.page;
        EXPECT_EQ(WithNote(c.page, ""), c.page);
    }
}

}  // namespace
