// The clipboard shared with another X client under Xvfb: that client is a second,
// plain Xlib connection of the test, as any other program on the display would be.
#include "UserFixture.h"

#include "platform/win/user/Clipboard.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/X11ClipboardPeer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Leaves the clipboard holding just this CF_TEXT, given the caller's string as it stands; the
// ASSERT returns from this void helper early when the clipboard cannot be opened.
void Copy(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, const_cast<char*>(text));
    CloseClipboard();
}

// Uses EXPECT rather than ASSERT because ASSERT_* only works in functions returning void; answers
// nullopt when there is no CF_TEXT data.
std::optional<std::string> Paste() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    const char* data = static_cast<const char*>(GetClipboardData(CF_TEXT));
    std::optional<std::string> text = data ? std::optional<std::string>(data) : std::nullopt;
    CloseClipboard();
    return text;
}

class X11ClipboardTest : public UserTest {
protected:
    // GTEST_SKIP here skips the test body, but TearDown still runs, so it must cope with a display
    // that never started.
    void SetUp() override {
        UserTest::SetUp();
        if (!TestDisplay::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(display_.Install());
        // Installing the display must have created the clipboard bridge to X before the peer
        // connects to the same display name.
        ASSERT_NE(UserClipboardBridge(), nullptr);
        peer_ = std::make_unique<X11ClipboardPeer>(display_.Name());
        ASSERT_TRUE(peer_->Connected());
    }
    void TearDown() override {
        // The peer's connection is closed before the server stops; after Stop the bridge is gone
        // again and the headless store is back in use.
        peer_.reset();
        display_.Stop();
        EXPECT_EQ(UserClipboardBridge(), nullptr) << "headless keeps its own store";
        UserTest::TearDown();
    }

    TestDisplay display_;
    std::unique_ptr<X11ClipboardPeer> peer_;
};

TEST_F(X11ClipboardTest, CopiedTextIsPastedByAnotherClient) {
    // The literal is split after "\x80" because a hex escape takes every following hex digit, and
    // "\x805" would become one out-of-range escape.
    Copy("caff\xe8 \x80" "5\r\nriga due");
    // Each request is handed the fixture's Pump, so this side keeps handling its messages while
    // the peer waits for the answer.
    const auto pump = [this] { Pump(); };
    const struct {
        Atom target;
        std::string bytes;
    } cases[] = {
        {peer_->Utf8(), "caff\xc3\xa8 \xe2\x82\xac" "5\nriga due"},
        {peer_->Intern("text/plain;charset=utf-8"), "caff\xc3\xa8 \xe2\x82\xac" "5\nriga due"},
        {XA_STRING, "caff\xe8 ?5\nriga due"},  // Latin-1 has no euro sign
    };
    // Each target must come back under its own type: CRLF turns into LF in all of them, and 0x80
    // becomes a three-byte UTF-8 sequence or '?' in STRING.
    for (const auto& c : cases) {
        const auto answer = peer_->Request(c.target, pump);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->first, c.target);
        EXPECT_EQ(answer->second, c.bytes);
    }
    const auto targets = peer_->Request(peer_->Targets(), pump);
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ(targets->first, XA_ATOM);
    // Xlib hands back 32-bit format items as longs, so the TARGETS reply is read as an array of
    // long, in the exact order offered.
    const auto* atoms = reinterpret_cast<const long*>(targets->second.data());
    const std::vector<long> offered(atoms, atoms + targets->second.size() / sizeof(long));
    EXPECT_EQ(offered, (std::vector<long>{static_cast<long>(peer_->Targets()), static_cast<long>(peer_->Intern("TIMESTAMP")),
                                          static_cast<long>(peer_->Utf8()),
                                          static_cast<long>(peer_->Intern("text/plain;charset=utf-8")),
                                          static_cast<long>(XA_STRING)}));
    // Other formats are refused.
    EXPECT_FALSE(peer_->Request(peer_->Intern("image/png"), pump));
    // Emptied here, the clipboard has nothing for the others.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying the clipboard here must also withdraw it from X, so the next request is refused.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(peer_->Request(peer_->Utf8(), pump));
}

TEST_F(X11ClipboardTest, TheOwnerTellsWhenItTookTheClipboard) {
    const auto pump = [this] { Pump(); };
    Copy("uno");
    const auto first = peer_->Request(peer_->Intern("TIMESTAMP"), pump);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, XA_INTEGER);
    ASSERT_EQ(first->second.size(), sizeof(long));
    const long taken = *reinterpret_cast<const long*>(first->second.data());
    // CurrentTime is zero, so a real server time must differ from it.
    EXPECT_NE(taken, static_cast<long>(CurrentTime));
    // Asked again, the same time; copying again takes it anew, not earlier.
    const auto again = peer_->Request(peer_->Intern("TIMESTAMP"), pump);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*reinterpret_cast<const long*>(again->second.data()), taken);
    // The 20 ms pause makes the second copy's timestamp strictly greater than the first.
    usleep(20000);
    Copy("due");
    const auto later = peer_->Request(peer_->Intern("TIMESTAMP"), pump);
    ASSERT_TRUE(later.has_value());
    EXPECT_GT(*reinterpret_cast<const long*>(later->second.data()), taken);
}

TEST_F(X11ClipboardTest, TextCopiedByAnotherClientIsPastedHere) {
    Copy("nostro");
    EXPECT_EQ(Paste(), "nostro");
    // The peer takes the clipboard; the text pasted here is converted to Windows-1252 with CRLF,
    // and characters that code page lacks become '?'.
    peer_->Serve("gi\xc3\xa0 fatto \xe2\x82\xac\nriga \xe2\x98\x83");
    EXPECT_EQ(Paste(), "gi\xe0 fatto \x80\r\nriga ?");  // no snowman in Windows-1252
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(UserClipboardText(), "gi\xe0 fatto \x80\r\nriga ?");
    // Once nobody holds the clipboard, it is empty.
    peer_->GiveUp();
    EXPECT_EQ(Paste(), std::nullopt);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // Copying again takes it back.
    Copy("di nuovo");
    EXPECT_EQ(Paste(), "di nuovo");
}

}  // namespace
