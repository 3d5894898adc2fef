// URL admission: the host key of web addresses and local files, the attempts to make a URL's
// key name another host than the one the browser opens, the host index, and the admission test
// with its blank page, administrator mode, empty URL and file branch.
#include "tests/core/support/TempDir.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <new>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::TempDir;

struct Case {
    std::string url;
    std::string key;
};

struct AllowCase {
    std::string url;
    bool allowed;
};

// Fresh state for every test: default preferences with local files allowed, administrator mode
// off and one empty sites list, the one asked. Admission has no sound player to play a sound with.
class AdmissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.allowFileUrls = 1;
        m_sites = &m_list;
    }
    // The list holds exactly these websites, with their index built.
    void List(const std::vector<std::string>& urls)
    {
        m_list.Clear();
        for (const std::string& url : urls) {
            SiteRecord site{0, "Group", "Title", url};
            m_list.InsertSite(site);
        }
        m_list.RebuildHostIndex();
    }
    // The admission answer in the state the test set: the list asked, administrator mode and
    // the file-URL setting.
    bool Allowed(std::string_view url) const
    {
        return AdmitUrl({m_sites, m_adminMode, FileUrlsSetting(m_settings)}, url) == UrlAdmission::Allowed;
    }
    void ExpectKeys(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(NormalizeUrl(c.url, FileUrlsSetting(m_settings)).key, c.key) << c.url;
    }

    CAppSettings m_settings;
    bool m_adminMode = false;
    const CSitesList* m_sites = nullptr;
    CSitesList m_list{m_settings};
};

// A temporary folder whose path holds no capital letter, so that a URL in capitals names a
// folder that does not exist.
class LowerCaseFolder {
public:
    LowerCaseFolder()
    {
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            std::string path = std::string(g_get_tmp_dir()) + "/wayfend-admission-" + std::to_string(g_random_int());
            if (g_mkdir(path.c_str(), 0700) == 0)
                m_path = path;
        }
    }
    ~LowerCaseFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    bool Usable() const
    {
        return !m_path.empty() && std::none_of(m_path.begin(), m_path.end(), [](char c) { return g_ascii_isupper(c); });
    }
    std::string MakeFolder(const std::string& name) const
    {
        std::string path = m_path + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// --- Web keys: the registrable domain of the host, for http and https alike ---

TEST_F(AdmissionTest, WebKeyIsTheRegistrableDomainOfTheHost)
{
    ExpectKeys({
        {"http://shop.example.com/books", "example.com"},
        {"http://example.com/", "example.com"},
        {"http://example.com", "example.com"},
        {"http://SHOP.EXAMPLE.COM/", "example.com"},
        {"http://a.example.org/page", "example.org"},
        {"http://ab.example.org/page", "example.org"},
        {"http://x.org/", "x.org"},
        {"http://shop.example.com:81/", "example.com:81"},
        {"http://192.0.2.10/", "192.0.2.10"},
        {"http://localhost/", "localhost"},
        {"http://shop.example.com\\books", "example.com"},
        {"http://shop.example.com/r?u=http://other.example.net/", "example.com"},
        {"http://user@shop.example.com/", "example.com"},
        {"https://shop.example.com/books", "example.com"},
        {"HTTPS://www.example.com/", "example.com"},
        {"hTtP://www.example.com/", "example.com"},
    });
}

// --- Public suffixes: never a whole suffix of several labels as the key of its hosts ---

TEST_F(AdmissionTest, PublicSuffixesOfSeveralLabelsAreNeverTheKeyOfTheirHosts)
{
    ExpectKeys({
        {"http://bbc.co.uk/", "bbc.co.uk"},
        {"http://www.bbc.co.uk/news", "bbc.co.uk"},
        {"http://shop.example.co.jp/", "example.co.jp"},
        {"http://www.example.com.au/", "example.com.au"},
        // A bare public suffix has no registrable domain: it is its own key.
        {"http://co.uk/", "co.uk"},
        // Suffixes that hosting services register for their customers separate the customers.
        {"https://alice.github.io/", "alice.github.io"},
        {"https://bob.github.io/x", "bob.github.io"},
    });
}

// --- The end of the authority: "?", "#", "\" and "/" end it, "@" ends the user information ---

TEST_F(AdmissionTest, AuthorityIsReadAsTheBrowserReadsIt)
{
    ExpectKeys({
        {"http://evil.example?.good.example/", "evil.example"},
        {"http://evil.example#.good.example/", "evil.example"},
        {"http://evil.example\\.good.example/", "evil.example"},
        {"http://evil.com\\@good.com/", "evil.com"},
        {"http://good.example@evil.example/", "evil.example"},
        {"http://good.example:secret@evil.example/", "evil.example"},
        {"http://good.example?@evil.example/", "good.example"},
        {"http://good.example#@evil.example/", "good.example"},
        // The engine reads the last "@"; the parser here the first: no key rather than a guess.
        {"http://a@b@evil.example/", ""},
        // A web scheme skips any run of slashes and backslashes before the host.
        {"http:evil.example/", "evil.example"},
        {"http:///evil.example/", "evil.example"},
        {"HTTP:\\\\evil.example\\x", "evil.example"},
        // Blanks around the URL and tabs or line breaks inside it are ignored by the engine.
        {"  http://www.evil.example/  ", "evil.example"},
        {"http://ev\til\n.example/", "evil.example"},
    });
}

TEST_F(AdmissionTest, UrlWithoutAHostHasNoKey)
{
    ExpectKeys({
        {"http://", ""},
        {"http:///", ""},
        {"http://?x", ""},
        {"http://@/", ""},
        {"http://user@/", ""},
        {"http://:81/", ""},
        {"http://[::1/", ""},
        {"http://[evil.example]/", ""},
        {"http://ex ample.com/", ""},
        {"http://exa\x01mple.com/", ""},
        {"http://exa<mple.com/", ""},
    });
}

// --- Percent escapes in the host: decoded as the engine decodes them, then judged ---

TEST_F(AdmissionTest, EscapesInTheHostAreDecodedAndNeverGiveAnotherHostsKey)
{
    ExpectKeys({
        {"http://%65vil.example/", "evil.example"},
        {"http://www%2Eevil%2eexample/", "evil.example"},
        {"http://EVIL.example%2E/", "evil.example"},
        {"http://0x7f%2e1/", "127.0.0.1"},
        // Escapes that decode to delimiters put no other host into the key.
        {"http://evil.example%2f.good.example/", ""},
        {"http://evil.example%3f.good.example/", ""},
        {"http://evil.example%23.good.example/", ""},
        {"http://good.example%40evil.example/", ""},
        {"http://evil.example%5c.good.example/", ""},
        {"http://evil%20.example/", ""},
        {"http://evil%00.example/", ""},
        {"http://evil%zz.example/", ""},
        // An address written with escapes is refused (the engine would contact 1.2.3.4).
        {"http://1%2e2%2e3%2e4/", ""},
    });
}

// --- Letter case and the final dot of a fully-qualified name ---

TEST_F(AdmissionTest, CaseAndFinalDots)
{
    ExpectKeys({
        {"http://WWW.Example.COM/", "example.com"},
        {"http://example.com./", "example.com"},
        {"http://www.example.com./", "example.com"},
        {"http://www.bbc.co.uk./", "bbc.co.uk"},
        // Without a registrable domain the dot stays: "intranet" may be completed by the search
        // domain, "intranet." is not.
        {"http://localhost./", "localhost."},
        {"http://co.uk./", "co.uk."},
        {"http://example.com../", ""},
        {"http://.example.com/", ""},
        {"http://www..example.com/", ""},
        {"http://./", ""},
    });
}

// --- Ports: the scheme's own port is dropped, another one stays on the key ---

TEST_F(AdmissionTest, PortsOtherThanTheSchemesOwnStayOnTheKey)
{
    ExpectKeys({
        {"http://www.example.com:80/", "example.com"},
        {"https://www.example.com:443/", "example.com"},
        {"http://www.example.com:00080/", "example.com"},
        {"http://www.example.com:/", "example.com"},
        {"https://www.example.com:80/", "example.com:80"},
        {"http://www.example.com:443/", "example.com:443"},
        {"http://www.example.com:8080/", "example.com:8080"},
        {"http://www.example.com:65535/", "example.com:65535"},
        {"http://user:pw@www.example.com:81/", "example.com:81"},
        {"http://192.0.2.10:8080/", "192.0.2.10:8080"},
        {"http://www.example.com:0/", ""},
        {"http://www.example.com:65536/", ""},
        {"http://www.example.com:99999999999/", ""},
        {"http://www.example.com:-1/", ""},
        {"http://www.example.com:+81/", ""},
        {"http://www.example.com:8o/", ""},
        {"http://www.example.com:80:80/", ""},
    });
}

// --- IPv4: every form the engine reads as an address gives that address, dotted ---

TEST_F(AdmissionTest, Ipv4HostsAreKeyedByTheAddressTheBrowserContacts)
{
    ExpectKeys({
        {"http://127.0.0.1/", "127.0.0.1"},
        {"http://127.0.0.1./", "127.0.0.1"},
        {"http://2130706433/", "127.0.0.1"},
        {"http://0x7f.1/", "127.0.0.1"},
        {"http://0X7F.0.0.1/", "127.0.0.1"},
        {"http://0177.0.0.1/", "127.0.0.1"},
        {"http://127.1/", "127.0.0.1"},
        {"http://127.0.1/", "127.0.0.1"},
        {"http://0x7f000001/", "127.0.0.1"},
        // Leading zeros mean octal to the engine: 010 is 8.
        {"http://010.0.0.1/", "8.0.0.1"},
        {"http://127.000.0.1/", "127.0.0.1"},
        // 10.0x7f.1 is 10.127.0.1: it shares no key with 0x7f.1 (127.0.0.1).
        {"http://10.0x7f.1/", "10.127.0.1"},
        {"http://255.255.255.255/", "255.255.255.255"},
        // A bare "0x" is 0, as the engine reads it.
        {"http://0x.1/", "0.0.0.1"},
        {"http://1.0X/", "1.0.0.0"},
        // Hosts that end in a number but are no address: the engine refuses them.
        {"http://1.2.3.4.5/", ""},
        {"http://256.0.0.1/", ""},
        {"http://1.2.3.256/", ""},
        {"http://1.2.65535/", "1.2.255.255"},
        {"http://1.2.65536/", ""},
        {"http://4294967296/", ""},
        {"http://09.1/", ""},
        {"http://0x1g.1/", ""},
        {"http://www.example.123/", ""},
        {"http://evil.0x7f.1/", ""},
    });
}

// --- IPv6: one canonical text in brackets, so a port cannot be taken for part of it ---

TEST_F(AdmissionTest, Ipv6HostsHaveOneCanonicalKey)
{
    ExpectKeys({
        {"http://[::1]/", "[::1]"},
        {"http://[0:0:0:0:0:0:0:1]/", "[::1]"},
        {"http://[0000::0001]:80/", "[::1]"},
        {"http://[::1]:8080/", "[::1]:8080"},
        {"http://[::1:8080]/", "[::1:8080]"},
        {"http://[2001:DB8::A]/", "[2001:db8::a]"},
        {"http://[2001:db8:0:0:0:0:0:a]/", "[2001:db8::a]"},
        {"http://[::ffff:192.0.2.1]/", "[::ffff:c000:201]"},
        {"http://[::ffff:c000:201]/", "[::ffff:c000:201]"},
        {"http://[1:0:0:2:0:0:0:3]/", "[1:0:0:2::3]"},
        {"http://[2001:db8::]/", "[2001:db8::]"},
        {"http://[::]/", "[::]"},
        {"http://[fe80::1%25eth0]/", ""},
        {"http://[::1]x/", ""},
        {"http://[12345::1]/", ""},
    });
}

// --- International names: compared in their ASCII (punycode) form ---

TEST_F(AdmissionTest, InternationalNamesAreComparedInTheirAsciiForm)
{
    ExpectKeys({
        {"http://b\xC3\xBC" "cher.de/", "xn--bcher-kva.de"},
        {"http://www.B\xC3\x9C" "CHER.de/", "xn--bcher-kva.de"},
        {"http://www.xn--bcher-kva.de/", "xn--bcher-kva.de"},
        {"http://WWW.XN--BCHER-KVA.DE/", "xn--bcher-kva.de"},
        {"http://b%C3%BCcher.de/", "xn--bcher-kva.de"},
        // The sharp s is its own letter to the engine: faß.de is not fass.de.
        {"http://fa\xC3\x9F.de/", "xn--fa-hia.de"},
        {"http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/", "xn--e1afmkfd.xn--p1ai"},
        // Full-width letters and the ideographic full stop are the ASCII letters and the dot.
        {"http://\xEF\xBD\x85\xEF\xBD\x96\xEF\xBD\x89\xEF\xBD\x8C.example/", "evil.example"},
        {"http://evil\xE3\x80\x82" "example/", "evil.example"},
        // Joiners that GLib would drop while the engine keeps them: no key.
        {"http://ex\xE2\x80\x8C" "ample.com/", ""},
        {"http://ex%E2%80%8Dample.com/", ""},
        // Not UTF-8.
        {"http://b\xFC" "cher.de/", ""},
        {"http://b%FCcher.de/", ""},
    });
}

// --- Other schemes give no key ---

TEST_F(AdmissionTest, SchemesOtherThanHttpHttpsAndFileGiveNoKey)
{
    ExpectKeys({
        {"data:text/html,<a href=http://example.com/>x</a>", ""},
        {"javascript:location='http://example.com/'", ""},
        {"blob:http://example.com/0f3c", ""},
        {"about:blank", ""},
        {"about:srcdoc", ""},
        {"view-source:http://example.com/", ""},
        {"mailto:someone@example.com", ""},
        {"ftp://ftp.example.com/", ""},
        {"ws://example.com/", ""},
        {"httpx://example.com/", ""},
        {"http.evil://example.com/", ""},
        {"example.com/", ""},
        {"//example.com/", ""},
    });
}

// --- The admission test ---

TEST_F(AdmissionTest, HostsUnderOneRegistrableDomainShareItsKey)
{
    List({"http://shop.example.com/books", "https://www.bbc.co.uk/"});
    const AllowCase cases[] = {
        {"http://news.example.com/today", true},
        {"https://example.com/", true},
        {"http://shop.example.com:80/", true},
        {"http://news.bbc.co.uk/", true},
        {"http://evil.co.uk/", false},
        {"http://example.com.evil.example/", false},
        {"http://evil.example/?u=http://shop.example.com/", false},
        {"http://evil.example\\@shop.example.com/", false},
        {"http://shop.example.com:8080/", false},
        {"data:text/html,http://shop.example.com/", false},
    };
    for (const AllowCase& c : cases)
        EXPECT_EQ(Allowed(c.url), c.allowed) << c.url;
}

TEST_F(AdmissionTest, BlankPageIsAllowedWithoutAnyList)
{
    m_sites = nullptr;
    for (const char* url : {"about:blank", "ABOUT:BLANK", "About:Blank"})
        EXPECT_TRUE(Allowed(url)) << url;
    EXPECT_FALSE(Allowed("about:blank#x"));
}

TEST_F(AdmissionTest, WithoutASitesListEverythingElseIsRefused)
{
    m_sites = nullptr;
    EXPECT_FALSE(Allowed("http://example.com/"));
}

TEST_F(AdmissionTest, AdministratorModeAllowsEveryUrlWithoutSound)
{
    m_adminMode = true;
    for (const char* url : {"", "http://evil.example/", "data:text/html,x", "javascript:alert(1)", "file:///etc/passwd"})
        EXPECT_TRUE(Allowed(url)) << url;
}

TEST_F(AdmissionTest, EmptyUrlIsRefusedWithoutSound)
{
    List({"http://example.com/"});
    EXPECT_FALSE(Allowed(""));
}

// --- The memo of registrable domains ---

// A key worked out with the memo is the key worked out without it, whether the memo knew the
// host, met it for the first time, or started afresh when full.
TEST(DomainMemo, GivesTheKeysWorkedOutWithoutIt)
{
    std::vector<std::string> urls = {"http://www.example.co.uk/", "https://a.b.example.com/x", "http://localhost/",
        "http://co.uk/", "http://intranet./", "http://WWW.Example.ORG:8080/"};
    for (int n = 0; n < 5000; ++n)
        urls.push_back("http://host" + std::to_string(n) + ".school" + std::to_string(n % 7) + ".example.net/");
    CDomainMemo memo;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& url : urls)
            ASSERT_EQ(NormalizeUrl(url, FileUrls::Refused, &memo).key, NormalizeUrl(url, FileUrls::Refused).key)
                << url << " round " << round;
    }
}

// --- The host index ---

TEST_F(AdmissionTest, IndexHoldsEveryWebsitesKeyOnceAndNoEmptyKey)
{
    List({"http://shop.example.com/", "https://news.example.com/", "http://example.org", "data:text/html,x",
        "ftp://example.net/", "http://a@b@c.example/"});
    EXPECT_EQ(m_list.HostIndex(), (std::set<std::string, std::less<>>{"example.com", "example.org"}));
}

TEST_F(AdmissionTest, ExtraUrlIsAdmittedUntilTheNextRebuild)
{
    List({"http://example.com/"});
    m_list.AdmitExtraUrl("http://start.example.org/welcome.htm");
    m_list.AdmitExtraUrl("javascript:void(0)");
    EXPECT_EQ(m_list.HostIndex(), (std::set<std::string, std::less<>>{"example.com", "example.org"}));
    EXPECT_TRUE(Allowed("http://www.example.org/"));

    m_list.RebuildHostIndex();
    EXPECT_FALSE(Allowed("http://www.example.org/"));
}

// The page on screen is asked about again and again; whatever answer admission keeps for it, a
// change of the list or of a local folder is seen by the very next question.
TEST_F(AdmissionTest, EveryChangeOfTheListIsSeenByTheNextQuestionAboutTheSamePage)
{
    const std::string page = "http://www.example.org/page.htm";
    List({"http://example.org/"});
    ASSERT_TRUE(Allowed(page));
    m_list.Clear();
    EXPECT_FALSE(Allowed(page));
    m_list.AdmitExtraUrl(page);
    EXPECT_TRUE(Allowed(page));
    List({"http://example.com/"});
    EXPECT_FALSE(Allowed(page));
    {
        // Another list in the same place as the one asked about, one that holds the page.
        m_list.~CSitesList();
        new (&m_list) CSitesList(m_settings);
        m_sites = &m_list;
        List({"http://example.org/"});
    }
    EXPECT_TRUE(Allowed(page));

    LowerCaseFolder temp;
    ASSERT_TRUE(temp.Usable());
    const std::string file = "file://" + temp.Path() + "/later/page.htm";
    List({"file://" + temp.Path() + "/later/index.htm"});
    EXPECT_FALSE(Allowed(file));  // the folder does not exist yet
    temp.MakeFolder("later");
    List({"file://" + temp.Path() + "/later/index.htm"});
    EXPECT_TRUE(Allowed(file));
    std::filesystem::remove_all(temp.Path() + "/later");
    EXPECT_FALSE(Allowed(file));
}

TEST_F(AdmissionTest, KeyTooLongForTheIndexIsLeftOutInsteadOfCut)
{
    const std::string fits(kHostKeySize - 1 - 4, 'a');  // with ".com": 255 characters
    const std::string tooLong(kHostKeySize - 4, 'a');   // with ".com": 256 characters
    List({"http://www." + fits + ".com/", "http://www." + tooLong + ".com/"});
    EXPECT_EQ(m_list.HostIndex(), (std::set<std::string, std::less<>>{fits + ".com"}));
}

TEST_F(AdmissionTest, ListLoadedFromAScrambledFileAdmitsItsKeys)
{
    TempDir dir;
    std::string text = "Reference\tWikipedia\thttps://www.wikipedia.org/\r\n"
                       "News\tBBC\thttp://www.bbc.co.uk/\r\n";
    ScrambleText(text);
    ASSERT_EQ(m_list.Load(dir.Write("wayfend.wfd", text)), 1);
    EXPECT_TRUE(Allowed("https://en.wikipedia.org/wiki/URL"));
    EXPECT_TRUE(Allowed("http://news.bbc.co.uk/"));
    EXPECT_FALSE(Allowed("http://www.itv.co.uk/"));
}

// --- Local files: the folder of the file, when it exists ---

class FileAdmissionTest : public AdmissionTest {
protected:
    void SetUp() override
    {
        AdmissionTest::SetUp();
        if (!m_root.Usable())
            GTEST_SKIP() << "no temporary folder without capital letters";
        m_docs = m_root.MakeFolder("docs");
        m_root.MakeFolder("docs/sub");
        m_root.MakeFolder("my docs");
    }
    std::string Url(const std::string& path) const { return "file://" + m_root.Path() + "/" + path; }

    LowerCaseFolder m_root;
    std::string m_docs;
};

TEST_F(FileAdmissionTest, FileKeyIsTheFolderOfTheFile)
{
    const std::string root = m_root.Path();
    ExpectKeys({
        {Url("docs/index.htm"), m_docs},
        {"file:" + root + "/docs/index.htm", m_docs},
        {"FILE://" + root + "/docs/index.htm", m_docs},
        {root + "/docs/index.htm", m_docs},
        {Url("docs/index.htm?page=/etc/x"), m_docs},
        {Url("docs/index.htm#part/2"), m_docs},
        {Url("docs\\index.htm"), m_docs},
        {Url("docs/sub/index.htm"), m_docs + "/sub"},
        {Url("my%20docs/index.htm"), root + "/my docs"},
        {Url("my docs/index.htm"), root + "/my docs"},
        {Url("d%6Fcs/index.htm"), m_docs},
        // File names are case-sensitive: a URL naming the folder in capitals names another
        // folder, which does not exist, and never the listed one.
        {Url("DOCS/index.htm"), ""},
        // Folders that do not exist, and paths that are not absolute.
        {Url("missing/index.htm"), ""},
        {"file:docs/index.htm", ""},
        {"file://localhost" + root + "/docs/index.htm", ""},
        {"file:///", ""},
    });
    EXPECT_TRUE(NormalizeUrl(Url("docs/index.htm"), FileUrlsSetting(m_settings)).isFileUrl);
    EXPECT_FALSE(NormalizeUrl("http://example.com/", FileUrlsSetting(m_settings)).isFileUrl);
}

TEST_F(FileAdmissionTest, PathsThatLeaveTheFolderGiveNoKey)
{
    ExpectKeys({
        {Url("docs/.."), ""},
        {Url("docs/."), ""},
        {Url("docs/%2e%2e"), ""},
        {Url("docs/.%2E"), ""},
        {Url("docs/sub/../index.htm"), ""},
        {Url("docs/sub\\..\\..\\secret.htm"), ""},
        {Url("docs/sub%2f..%2f..%2fsecret.htm"), ""},
        {Url("docs/a%5cb.htm"), ""},
        {Url("docs/a%00b.htm"), ""},
        {Url("docs/a\x01" "b.htm"), ""},
    });
}

TEST_F(FileAdmissionTest, PageInAListedFolderIsAllowedWithSlashesOrBackslashes)
{
    List({Url("docs/index.htm")});
    const AllowCase cases[] = {
        {Url("docs/page.htm"), true},
        {Url("docs\\page.htm"), true},
        {"file://" + m_root.Path() + "\\docs\\page.htm", true},
        {Url("docs/sub/page.htm"), false},
        {Url("docs/sub\\page.htm"), false},
        {Url("docs/.."), false},
        {Url("missing/page.htm"), false},
    };
    for (const AllowCase& c : cases)
        EXPECT_EQ(Allowed(c.url), c.allowed) << c.url;
}

TEST_F(FileAdmissionTest, FileUrlsOffGiveNoKeyAtOnceAndToTheIndexAtTheNextRebuild)
{
    List({Url("docs/index.htm")});
    m_settings.allowFileUrls = 0;
    EXPECT_EQ(NormalizeUrl(Url("docs/page.htm"), FileUrlsSetting(m_settings)).key, "");
    EXPECT_FALSE(Allowed(Url("docs/page.htm")));
    EXPECT_EQ(m_list.HostIndex().size(), 1u);

    m_list.RebuildHostIndex();
    EXPECT_TRUE(m_list.HostIndex().empty());
    // Web addresses do not depend on the preference.
    EXPECT_EQ(NormalizeUrl("http://www.example.com/", FileUrlsSetting(m_settings)).key, "example.com");
}

}  // namespace
}  // namespace wayfend
