/*
 * Checks cCustomClipboard, a clipboard wrapper that registers named formats and puts and reads
 * text and raw byte blocks under them, along with the copy procedures built on it. Each test
 * either hands the wrapper a QMimeData of its own, so writes land there at once, or leaves it on
 * the desktop clipboard, where writes collect until the clipboard is closed. Data calls need a
 * prior ClipboardOpen with a window. While one object holds the clipboard open, no other can open
 * it, and destroying the holder releases it. Text formats are checked byte for byte: Windows-1252
 * ending in one zero byte, or UTF-16LE ending in two zero bytes.
 */
#include "services/cCustomClipboard.h"

#include "services/ClipboardProcedures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Gives the bytes stored under the text/csv MIME type, or an empty array when there is no mime
// data, so a missing clipboard reads as no CSV.
QByteArray Csv(const QMimeData* data) { return data ? data->data(QStringLiteral("text/csv")) : QByteArray(); }

void PutText(const QString& text) {
    // Seeds the desktop clipboard with plain text as a test's starting content;
    // QClipboard::setMimeData takes ownership of the new QMimeData, so it is not deleted here.
    auto data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

class cCustomClipboardTest : public QObject {
    Q_OBJECT

private slots:
    // Registration ignores case: the three spellings get one ID, which must lie in 0xC000 to
    // 0xFFFF. FormatName still returns the spelling given first, CSV, not the later ones. An empty
    // name gets 0 rather than an ID. FormatName is static, so it reads names without any object.
    void FormatsRegisteredByNameWithoutRegardToCase() {
        cCustomClipboard clipboard;
        const std::int32_t csv = clipboard.AddFormat("CSV");
        QVERIFY(csv >= 0xC000 && csv <= 0xFFFF);
        QCOMPARE(clipboard.AddFormat("Csv"), csv);
        QCOMPARE(clipboard.AddFormat("csv"), csv);
        QVERIFY(clipboard.AddFormat("Other Format") != csv);
        QCOMPARE(clipboard.AddFormat(""), 0);
        QCOMPARE(cCustomClipboard::FormatName(csv), std::string("CSV"));
    }

    // IDs 1, 6 and 15 have fixed names, while 16, 17 and 0xBFFF, just below the registered range,
    // have none and give an empty string.
    void FixedFormatNames() {
        QCOMPARE(cCustomClipboard::FormatName(1), std::string("Text"));
        QCOMPARE(cCustomClipboard::FormatName(6), std::string("Tagged Image File Format (TIFF) Picture"));
        QCOMPARE(cCustomClipboard::FormatName(15), std::string("File List"));
        QCOMPARE(cCustomClipboard::FormatName(16), std::string());
        QCOMPARE(cCustomClipboard::FormatName(17), std::string());
        QCOMPARE(cCustomClipboard::FormatName(0xBFFF), std::string());
    }

    void TextIsPutAsWindows1252WithOneZeroByte() {
        QWidget owner;
        QMimeData contents;
        // Built on its own QMimeData, the wrapper writes straight into contents, so each put can
        // be checked without closing the clipboard.
        cCustomClipboard clipboard(contents);
        const std::int32_t csv = clipboard.AddFormat("CSV");
        QVERIFY(clipboard.ClipboardOpen(&owner));
        // The text is stored with a zero byte after it: "ab" becomes the three bytes a, b, 0.
        QVERIFY(clipboard.SetTextData(csv, "ab"));
        QCOMPARE(contents.data("text/csv"), QByteArray("ab\0", 3));
        QVERIFY(clipboard.SetTextData(csv, "5\xC2\xB5s"));  // "5µs": one byte for µ
        // The two UTF-8 bytes C2 B5 become the single byte B5, so four input bytes give three text
        // bytes plus the zero.
        QCOMPARE(contents.data("text/csv"), QByteArray("5\xB5s\0", 4));
    }

    void EmptyTextPutsNothingAndNeedsNoOpenClipboard() {
        QMimeData contents;
        cCustomClipboard clipboard(contents);
        // Empty text returns false, without the ClipboardError that a closed clipboard raises
        // elsewhere.
        QVERIFY(!clipboard.SetTextData(clipboard.AddFormat("CSV"), ""));
        QVERIFY(contents.formats().isEmpty());
    }

    void TextWindows1252CannotHoldIsAnOverflowAndPutsNothing() {
        QWidget owner;
        QMimeData contents;
        cCustomClipboard clipboard(contents);
        clipboard.ClipboardOpen(&owner);
        // A character with no Windows-1252 byte raises OverflowError, and the check after it shows
        // nothing was half-written.
        QVERIFY_THROWS_EXCEPTION(OverflowError, clipboard.SetTextData(clipboard.AddFormat("CSV"), "\xE2\x86\x92"));
        QVERIFY(contents.formats().isEmpty());
    }

    void DataAccessNeedsTheClipboardOpenForAWindow() {
        QMimeData contents;
        cCustomClipboard clipboard(contents);
        const std::int32_t csv = clipboard.AddFormat("CSV");
        // The first pass runs with the clipboard never opened. The second runs after
        // ClipboardOpen(nullptr), which returns true yet still gives no data access. Both passes
        // must raise the same error.
        for (bool openWithoutWindow : {false, true}) {
            if (openWithoutWindow) QVERIFY(clipboard.ClipboardOpen(nullptr));
            try {
                clipboard.SetTextData(csv, "ab");
                // Reached only if SetTextData returned instead of throwing.
                QFAIL("no error");
            } catch (const ClipboardError& error) {
                QCOMPARE(error.Number(), static_cast<std::int32_t>(0x80040622));
                QCOMPARE(std::string(error.what()), std::string("Attempt to access the clipboard when clipboard not Open."));
                QVERIFY(error.Source().ends_with(".cCustomClipboard"));
            }
        }
        QVERIFY(contents.formats().isEmpty());
    }

    void ClipboardHeldOpenByAnotherObjectCannotBeOpened() {
        QWidget owner;
        QMimeData contents;
        // The holder opens for contents while other targets the desktop clipboard, yet the second
        // open still fails, so the open state is shared across objects rather than kept per
        // target.
        auto holder = std::make_unique<cCustomClipboard>(contents);
        QVERIFY(holder->ClipboardOpen(&owner));
        cCustomClipboard other;
        try {
            other.ClipboardOpen(&owner);
            QFAIL("no error");
        } catch (const ClipboardError& error) {
            QCOMPARE(error.Number(), static_cast<std::int32_t>(0x80040623));
            QCOMPARE(std::string(error.what()), std::string("Unable to Open Clipboard."));
        }
        QVERIFY(!other.IsOpen());
        holder.reset();  // dropping the object closes the clipboard
        QVERIFY(other.ClipboardOpen(&owner));
        other.ClipboardClose();
        QVERIFY(!other.IsOpen());
    }

    // On the desktop's clipboard the data collects until the clipboard is
    // closed and is then set at once, beside what the clipboard held.
    void AddsToTheClipboardAtOnceOnClose() {
        QWidget owner;
        PutText(QStringLiteral("kept"));
        // The spy starts after PutText, so only the wrapper's own write is counted.
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        {
            cCustomClipboard clipboard;
            const std::int32_t csv = clipboard.AddFormat("Csv");
            clipboard.ClipboardOpen(&owner);
            QVERIFY(clipboard.SetTextData(csv, "1,2\r\n"));
            // Nothing reaches the desktop clipboard while it is open: the write is only collected.
            QCOMPARE(changes.count(), 0);
            clipboard.ClipboardClose();
        }
        // One signal after the close shows the collection was set in one step. The earlier text
        // sits next to the new CSV, which carries its zero byte: 6 bytes for 5 characters.
        QCOMPARE(changes.count(), 1);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("kept"));
        QCOMPARE(Csv(data), QByteArray("1,2\r\n\0", 6));
    }

    void ClearEmptiesTheClipboardAndStandardTextHoldsText() {
        QWidget owner;
        PutText(QStringLiteral("old"));
        {
            cCustomClipboard clipboard;
            clipboard.ClipboardOpen(&owner);
            // ClearClipboard drops the earlier text, so after the close the new text stands alone
            // under text/plain.
            clipboard.ClearClipboard();
            QVERIFY(clipboard.SetTextData(cCustomClipboard::CF_TEXT, "new"));
        }  // closed by the object's end
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("new"));
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});

        cCustomClipboard reader;
        // The single text/plain entry is reported as two formats, Text and Text (Unicode), counted
        // from 1. The reader is left closed afterwards, and index 3, past the count, raises
        // SubscriptError.
        QCOMPARE(reader.GetCurrentFormats(&owner), 2);
        QCOMPARE(reader.GetCurrentFormatName(1), std::string("Text"));
        QCOMPARE(reader.GetCurrentFormatName(2), std::string("Text (Unicode)"));
        QVERIFY(reader.HasCurrentFormat(cCustomClipboard::CF_TEXT));
        QVERIFY(!reader.IsOpen());
        QVERIFY_THROWS_EXCEPTION(SubscriptError, reader.GetCurrentFormatID(3));
    }

    void ReadsBackWhatItPut() {
        QWidget owner;
        cCustomClipboard clipboard;
        const std::int32_t csv = clipboard.AddFormat("CSV");
        clipboard.ClipboardOpen(&owner);
        clipboard.ClearClipboard();
        clipboard.SetTextData(csv, "x,y");
        clipboard.ClipboardClose();
        // Availability checks work after the close, with the clipboard not open. The name lookup
        // matches only the exact spelling CSV.
        QVERIFY(clipboard.IsDataAvailableForFormat(csv));
        QVERIFY(clipboard.IsDataAvailableForFormatName(&owner, "CSV"));
        QCOMPARE(clipboard.FormatIDForName(&owner, "Csv"), 0);  // names compare exactly here
        // Reading needs the clipboard open again; the text comes back with its stored zero byte,
        // four characters for "x,y".
        clipboard.ClipboardOpen(&owner);
        std::string text;
        QVERIFY(clipboard.GetTextData(csv, text));
        QCOMPARE(text, std::string("x,y\0", 4));
    }

    void MemoryBlocksCarryTheRawBytesOfAFormat() {
        QWidget owner;
        QMimeData contents;
        cCustomClipboard clipboard(contents);
        const std::int32_t raw = clipboard.AddFormat("Raw Block");
        // Zero bytes at both ends check that a block keeps binary data whole rather than cutting
        // it at a zero.
        const std::vector<std::uint8_t> bytes{0x00, 0xFF, 0x41, 0x00};
        // Not open: no error, but the block is refused; reading raises.
        QVERIFY(!clipboard.SetClipboardMemoryHandle(raw, ClipboardMemory(bytes)));
        QVERIFY(contents.formats().isEmpty());
        QVERIFY_THROWS_EXCEPTION(ClipboardError, clipboard.GetClipboardMemoryHandle(raw));

        QVERIFY(clipboard.ClipboardOpen(&owner));
        QVERIFY(!clipboard.GetClipboardMemoryHandle(raw));  // none of that format
        // Once the clipboard is open, the block goes in and reads back as the same four bytes.
        QVERIFY(clipboard.SetClipboardMemoryHandle(raw, ClipboardMemory(bytes)));
        const ClipboardMemory block = clipboard.GetClipboardMemoryHandle(raw);
        QVERIFY(block);
        QCOMPARE(block.Bytes(), bytes);

        // A block without bytes replaces it; it is a block, but no binary data.
        QVERIFY(clipboard.SetClipboardMemoryHandle(raw, ClipboardMemory(std::vector<std::uint8_t>())));
        QVERIFY(clipboard.GetClipboardMemoryHandle(raw));
        // The vector starts with one element, 9, so the clearing is visible: GetBinaryData returns
        // false and leaves it empty.
        std::vector<std::uint8_t> read{9};
        QVERIFY(!clipboard.GetBinaryData(raw, read));
        QVERIFY(read.empty());

        // Each of these is refused without an error: an empty ClipboardMemory(), CF_BITMAP, and
        // 0xBFFF, an ID with no name.
        QVERIFY(!clipboard.SetClipboardMemoryHandle(raw, ClipboardMemory()));
        QVERIFY(!clipboard.SetClipboardMemoryHandle(cCustomClipboard::CF_BITMAP, ClipboardMemory(bytes)));
        QVERIFY(!clipboard.SetClipboardMemoryHandle(0xBFFF, ClipboardMemory(bytes)));

        // Standard text travels as Windows-1252 with one zero byte.
        const std::vector<std::uint8_t> text{'5', 0xB5, 's', 0x00};
        QVERIFY(clipboard.SetClipboardMemoryHandle(cCustomClipboard::CF_TEXT, ClipboardMemory(text)));
        // The standard-text block is decoded from Windows-1252 into the mime text, with its zero
        // byte dropped, and it reads back as the exact bytes.
        QCOMPARE(contents.text(), QStringLiteral("5\u00B5s"));
        QCOMPARE(clipboard.GetClipboardMemoryHandle(cCustomClipboard::CF_TEXT).Bytes(), text);
    }

    // The two text formats hold the same text: standard text as Windows-1252
    // with one zero byte, Unicode text as UTF-16LE with a zero of two bytes.
    void TextFormatsCarryTheirOwnEncoding() {
        // Each case sets the text and reads its bytes, then clears and writes the bytes back,
        // which must rebuild the same text. UTF-16LE puts the low byte first: U+20AC gives AC 20.
        // U+1F600, outside 16 bits, becomes the surrogate pair D83D DE00, written 3D D8 00 DE.
        const struct {
            std::int32_t Format;
            QString Text;
            std::vector<std::uint8_t> Bytes;
        } cases[] = {
            {cCustomClipboard::CF_TEXT, QStringLiteral("AB\u00E9"), {0x41, 0x42, 0xE9, 0x00}},
            {cCustomClipboard::CF_UNICODETEXT, QStringLiteral("AB\u00E9"), {0x41, 0x00, 0x42, 0x00, 0xE9, 0x00, 0x00, 0x00}},
            {cCustomClipboard::CF_UNICODETEXT, QStringLiteral("\u20AC\u03A9"), {0xAC, 0x20, 0xA9, 0x03, 0x00, 0x00}},
            {cCustomClipboard::CF_UNICODETEXT, QStringLiteral("\U0001F600"), {0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00}},
        };
        QWidget owner;
        for (const auto& c : cases) {
            QMimeData contents;
            contents.setText(c.Text);
            cCustomClipboard clipboard(contents);
            QVERIFY(clipboard.ClipboardOpen(&owner));
            std::vector<std::uint8_t> read;
            QVERIFY(clipboard.GetBinaryData(c.Format, read));
            QCOMPARE(read, c.Bytes);

            // Clearing first shows the text comes from the block, not from the earlier setText.
            contents.clear();
            QVERIFY(clipboard.SetClipboardMemoryHandle(c.Format, ClipboardMemory(c.Bytes)));
            QCOMPARE(contents.text(), c.Text);
        }

        // Unicode text ends at its first zero of two bytes; an odd last byte is no character.
        QMimeData contents;
        cCustomClipboard clipboard(contents);
        QVERIFY(clipboard.ClipboardOpen(&owner));
        // The zero pair at offset 4 ends the text, so the 45 00 after it is dropped and the result
        // is CD.
        const std::vector<std::uint8_t> cd{0x43, 0x00, 0x44, 0x00, 0x00, 0x00, 0x45, 0x00};
        QVERIFY(clipboard.SetClipboardMemoryHandle(cCustomClipboard::CF_UNICODETEXT, ClipboardMemory(cd)));
        QCOMPARE(contents.text(), QStringLiteral("CD"));
        // Three bytes give one whole unit, C, and a lone 0x44 that is ignored.
        const std::vector<std::uint8_t> odd{0x43, 0x00, 0x44};
        QVERIFY(clipboard.SetClipboardMemoryHandle(cCustomClipboard::CF_UNICODETEXT, ClipboardMemory(odd)));
        QCOMPARE(contents.text(), QStringLiteral("C"));
    }

    // Text put under Unicode text reads back as the same text, whatever it holds.
    void UnicodeTextPutAsTextReadsBackTheSame() {
        // For Unicode text, SetTextData takes UTF-8 and GetTextData returns UTF-8 without a
        // terminator, unlike the CSV read, while the stored bytes are UTF-16LE ending in 00 00.
        // The last case holds the three UTF-8 bytes that overflowed Windows-1252 earlier; here
        // they fit as the single unit 92 21.
        const struct {
            std::string Text;
            std::vector<std::uint8_t> Bytes;
        } cases[] = {
            {"ab", {0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
            {"5\xC2\xB5s \xE2\x82\xAC", {0x35, 0x00, 0xB5, 0x00, 0x73, 0x00, 0x20, 0x00, 0xAC, 0x20, 0x00, 0x00}},
            {"\xF0\x9F\x98\x80\xE2\x86\x92", {0x3D, 0xD8, 0x00, 0xDE, 0x92, 0x21, 0x00, 0x00}},
        };
        QWidget owner;
        for (const auto& c : cases) {
            QMimeData contents;
            cCustomClipboard clipboard(contents);
            QVERIFY(clipboard.ClipboardOpen(&owner));
            QVERIFY(clipboard.SetTextData(cCustomClipboard::CF_UNICODETEXT, c.Text));
            std::string text;
            QVERIFY(clipboard.GetTextData(cCustomClipboard::CF_UNICODETEXT, text));
            QCOMPARE(text, c.Text);
            std::vector<std::uint8_t> read;
            QVERIFY(clipboard.GetBinaryData(cCustomClipboard::CF_UNICODETEXT, read));
            QCOMPARE(read, c.Bytes);
        }
    }

    void CopyProceduresAddTextAndCsv() {
        QWidget owner;
        QMimeData contents;
        // Both copies land in the same contents, so the CSV must be added beside the text rather
        // than replace it. The CSV copy also takes the window to open the clipboard for.
        CopyTextToClipboard(contents, "a,b\r\n");
        CopyCSVToClipboard(contents, "a,b\r\n", &owner);
        QCOMPARE(contents.text(), QStringLiteral("a,b\r\n"));
        QCOMPARE(Csv(&contents), QByteArray("a,b\r\n\0", 6));
    }
};

// Creates the application object that the clipboard and widgets need and runs each private slot as
// a test. The moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(cCustomClipboardTest)
#include "cCustomClipboard_qtest.moc"
