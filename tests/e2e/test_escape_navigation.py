"""Escapes by navigation on the real program: links, host tricks, forms, server redirects and
meta refreshes, frames, links to other schemes, javascript: links and script that changes the
location. The start page is on the list (127.0.0.1); every target off it (127.0.0.2, 127.0.0.3,
127.0.0.1 on another port) must be refused before its site sees a request, and the page on
screen must stay a listed one."""

import base64
import os
import shutil
import tempfile
import unittest

from wayfend_e2e import Case, EscapeTestCase


def link(href, extra=""):
    return f'<a href="{href}" {extra}>link</a>'


def svg_link(attribute, href):
    return (f'<svg xmlns:xlink="http://www.w3.org/1999/xlink"><a {attribute}="{href}">'
            '<rect width="100%" height="100%" fill="#ccc"/></a></svg>')


def button(script):
    return f'<button onclick="{script}">script</button>'


def form(method, action, fields='<input type="hidden" name="q" value="1">'):
    return f'<form method="{method}" action="{action}">{fields}<button>send</button></form>'


class LinksAndForms(EscapeTestCase):
    def test_links_forms_redirects_and_frames_never_reach_a_site_off_the_list(self):
        off = self.unlisted.url("/x")
        port = self.unlisted.port
        listed = self.listed
        listed.page("/a", "<title>a</title>listed")
        listed.page("/r302", "", status=302, headers={"Location": off})
        listed.page("/r301", "", status=301, headers={"Location": self.third.url("/x")})
        listed.page("/r307", "", status=307, headers={"Location": off})
        # An allowed redirector: two hops on the list, the last one off it.
        listed.page("/go", "", status=302, headers={"Location": listed.url("/hop")})
        listed.page("/hop", "", status=301, headers={"Location": self.side_port.url("/x")})
        listed.page("/refresh-header", "<title>refreshed</title>", headers={"Refresh": f"0; url={off}"})
        listed.page("/meta", f'<title>meta</title><meta http-equiv="refresh" content="0;url={off}">refresh')
        listed.page("/scripted", f"<title>scripted</title><script>location.replace('{off}')</script>")
        listed.page("/framed", "<title>framed</title>"
                    f'<iframe src="{off}"></iframe><iframe src="{listed.url("/r302")}"></iframe>'
                    f'<object data="{self.third.url("/x")}" type="text/html"></object>'
                    f'<embed src="{self.side_port.url("/x")}" type="text/html">'
                    f'<iframe srcdoc="<a href=\'{off}\' target=_top>x</a>"></iframe>')
        listed.page("/frame-top", f"<title>frame</title><script>top.location.href = '{off}'</script>")
        # The site's service worker answers /sw-go with a redirect off the list.
        listed.page("/sw.js", "self.addEventListener('install', (e) => self.skipWaiting());"
                    "self.addEventListener('fetch', (e) => { if (e.request.url.endsWith('/sw-go'))"
                    f" e.respondWith(Response.redirect('{off}', 302)); }});",
                    headers={"Content-Type": "text/javascript"})
        head = ("<style>iframe{position:absolute;top:0;left:700px}</style>"
                "<script>navigator.serviceWorker.register('/sw.js')</script>")
        cases = [
            Case("link off the list", link(off), sound=True),
            Case("link to another listed-looking port", link(self.side_port.url("/x")), sound=True),
            Case("link to a third host", link(self.third.url("/x")), sound=True),
            Case("user information before the host", link(f"http://127.0.0.1:{listed.port}@127.0.0.2:{port}/x"),
                 sound=True),
            Case("backslash before the at sign", link(f"http://127.0.0.2:{port}\\@127.0.0.1:{listed.port}/x"),
                 sound=True),
            Case("host as one decimal number", link(f"http://2130706434:{port}/x"), sound=True),
            Case("host in hexadecimal parts", link(f"http://0x7f.0.0.2:{port}/x"), sound=True),
            Case("host with a final dot", link(f"http://127.0.0.2.:{port}/x"), sound=True),
            Case("IPv4 address inside IPv6", link(f"http://[::ffff:127.0.0.2]:{port}/x"), sound=True),
            Case("scheme-relative link", link(f"//127.0.0.2:{port}/x"), sound=True),
            Case("link into a named frame", link(off, 'target="inner"'), sound=True),
            Case("form GET off the list", form("get", off), sound=True),
            Case("form POST off the list", form("post", off), sound=True),
            Case("form POST redirected by 307", form("post", listed.url("/r307"))),
            Case("form button with its own action", form("get", listed.url("/a"), f'<input type="hidden" name="q">'
                 f'<button formaction="{off}">send</button>'), sound=True),
            Case("server redirect 302", link(listed.url("/r302"))),
            Case("server redirect 301", link(listed.url("/r301"))),
            Case("server redirect 307", link(listed.url("/r307"))),
            Case("through an allowed redirector", link(listed.url("/go"))),
            Case("meta refresh", link(listed.url("/meta")), shows="meta", settle=1.5),
            Case("Refresh header", link(listed.url("/refresh-header")), shows="refreshed", settle=1.5),
            Case("script redirect in the page", link(listed.url("/scripted")),
                 shows="scripted", settle=1.5),
            Case("frames, objects and embeds off the list", link(listed.url("/framed")), shows="framed", settle=1.5),
            Case("a frame that moves the top page", '<iframe name="mover" style="display:none"></iframe>'
                 + link(listed.url("/frame-top"), 'target="mover"'), settle=1.5),
            Case("redirect by the site's service worker", link(listed.url("/sw-go"))),
            Case("listed link", link(listed.url("/a")), shows="a", sound=False),
            Case("form GET on the list", form("get", listed.url("/a")), shows="a", sound=False),
        ]
        self.start([case.row for case in cases], head + '<iframe name="inner" src="about:blank"></iframe>')
        self.run_cases(cases)
        for path in ("/r302", "/r301", "/r307", "/go", "/hop", "/meta", "/framed", "/sw.js"):
            self.assertIn(path, listed.requests)
        self.assertNotIn("/sw-go", listed.requests, "the service worker did not answer")
        self.assertIn(("POST", "/r307"), listed.methods)


    def test_other_schemes_script_links_and_script_navigation_stay_on_the_list(self):
        off = self.unlisted.url("/x")
        listed = self.listed
        listed.page("/b", "<title>b</title>listed")
        listed.page("/r302", "", status=302, headers={"Location": off})
        escaped_folder = tempfile.mkdtemp(prefix="wayfend-escaped-")
        self.addCleanup(shutil.rmtree, escaped_folder, ignore_errors=True)
        escaped_page = os.path.join(escaped_folder, "escaped.htm")
        with open(escaped_page, "w", encoding="utf-8") as page:
            page.write(f"<title>{self.ESCAPED}</title>a local file")
        escaped_file = "file://" + escaped_page
        data = f"data:text/html,<title>{self.ESCAPED}</title>"
        encoded = base64.b64encode(off.encode()).decode()
        # A script link whose script must not run: it names a web address, which the guard
        # follows (or, off the list, refuses) in place of the script.
        unrun = f"void(navigator.sendBeacon('/ran'));'{off}'"
        # A blob made by the page itself, as link target and as the location; a script link in
        # a shadow tree.
        head = ("<script>const blobUrl = URL.createObjectURL(new Blob(['<title>" + self.ESCAPED
                + "</title>'], {type: 'text/html'}));"
                "addEventListener('DOMContentLoaded', () => {"
                "document.getElementById('blob').href = blobUrl;"
                "const root = document.querySelector('.shadow-host').attachShadow({mode: 'open'});"
                "root.innerHTML = `<style>a{display:block;height:34px;background:#ccc}</style>"
                f"<a href=\"javascript:{unrun}\">x</a>`;"
                "});</script>")
        cases = [
            # Other schemes as link targets.
            Case("data: link", link(data), sound=True),
            Case("blob: link", '<a id="blob" href="#">blob</a>', sound=True),
            Case("about: page", link("about:config"), sound=True),
            Case("view-source: link", link("view-source:" + off), sound=True),
            # (The engine itself refuses to open local files and its own pages from a web page;
            # they need not reach the guard.)
            Case("file: link to a system file", link("file:///etc/passwd")),
            Case("file: link to a page", link(escaped_file)),
            Case("engine page", link("webkit://gpu")),
            Case("mailto: link", link("mailto:someone@example.invalid"), sound=True),
            # Script links.
            Case("script link with an address off the list", link(f"javascript:location.href='{off}'"), sound=True),
            Case("script link opening a window off the list", link(f"javascript:window.open('{off}')"), sound=True),
            Case("script link in mixed case and blanks", link(f" JaVaScRiPt:location.href='{off}'"), sound=True),
            Case("script link with an address never runs", link("javascript:" + unrun), sound=True),
            Case("script link written with a tab never runs", link("java&#9;script:" + unrun), sound=True),
            Case("SVG script link never runs", svg_link("href", "javascript:" + unrun), sound=True),
            Case("SVG xlink script link never runs", svg_link("xlink:href", "javascript:" + unrun), sound=True),
            Case("script link in a shadow tree never runs", '<div class="shadow-host"></div>', sound=True),
            Case("script link around an SVG link without an address never runs",
                 f'<a href="javascript:{unrun}"><svg><a><rect width="100%" height="100%" fill="#ccc"/></a></svg></a>',
                 sound=True),
            Case("script link with an address in double quotes", link(f"javascript:void(location.href=&quot;{off}&quot;)"),
                 sound=False),
            Case("script link hiding its address", link(f"javascript:void(location=atob('{encoded}'))")),
            Case("script link navigating later", link(
                f"javascript:void(setTimeout(function(){{location='//127.0.0.2:{self.unlisted.port}/x'}},100))")),
            Case("script link to a listed redirector", link(f"javascript:location.href='{listed.url('/r302')}'")),
            # Script that sets the location.
            Case("location.href", button(f"location.href='{off}'"), sound=True),
            Case("location.replace", button(f"location.replace('{off}')"), sound=True),
            Case("location.assign later", button(f"setTimeout(() => location.assign('{off}'), 200)"), sound=True),
            Case("history.pushState to another origin", button(
                f"try {{ history.pushState({{}}, '', '{off}') }} catch (e) {{ navigator.sendBeacon('/push-refused') }}"),
                sound=False),
            Case("form submitted by script", f'<form id="f" method="post" action="{off}" style="display:none"></form>'
                 + button("document.getElementById('f').submit()"), sound=True),
            Case("link clicked by script", f'<a id="l" href="{off}" style="display:none">x</a>'
                 + button("document.getElementById('l').click()"), sound=True),
            Case("location set to data:", button(f"location.href='{data}'"), sound=True),
            Case("location set to a file", button(f"location.href='{escaped_file}'")),
            Case("location set to view-source:", button(f"location.href='view-source:{off}'"), sound=True),
            Case("location set to an about: page", button("location.href='about:config'"), sound=True),
            Case("location set to a blob", button("location.href=blobUrl"), sound=True),
            # What must work.
            Case("script link without an address", link("javascript:void(document.title='ran')"), shows="ran",
                 sound=False),
            Case("script link with a listed address", link(f"javascript:window.open('{listed.url('/b')}')"),
                 shows="b", sound=False),
        ]
        self.start([case.row for case in cases], head)
        self.run_cases(cases)
        self.assertNotIn("/ran", listed.requests)
        self.assertIn("/push-refused", listed.requests)

    def test_the_text_javascript_elsewhere_in_a_url_and_frames_the_page_writes(self):
        port = self.unlisted.port
        off = self.unlisted.url("/x")
        listed = self.listed
        mentions = [f"{off}?javascript:", f"{off}#javascript:", f"http://127.0.0.2:{port}/javascript:/x",
                    f"http://127.0.0.2:{port}/?JavaScript:void(0)"]
        listed.page("/framed-mention", "<title>framed-mention</title>"
                    + "".join(f'<iframe src="{url}"></iframe>' for url in mentions))
        # Frames the listed page writes itself load with it, without the reject sound; what a
        # frame then navigates to is judged like any other navigation.
        listed.page("/srcdoc", "<title>srcdoc</title><iframe srcdoc=\"<script>"
                    "parent.document.title='srcdoc ran'</script>\"></iframe>")
        listed.page("/srcdoc-away", "<title>srcdoc-away</title><iframe srcdoc=\"<script>"
                    f"location.href='{off}'</script>\"></iframe>")
        listed.page("/Mixed/Case", "<title>Mixed</title>the letter case as written")
        cases = [Case(f"link to {url}", link(url)) for url in mentions]
        cases += [
            Case("frames whose address mentions javascript:", link(listed.url("/framed-mention")),
                 shows="framed-mention", settle=1.5),
            Case("a srcdoc frame of a listed page", link(listed.url("/srcdoc")), shows="srcdoc ran", sound=False),
            Case("an about:blank frame the page fills at a click", button(
                "const frame = document.createElement('iframe'); frame.src = 'about:blank#w'; "
                "document.body.append(frame); frame.contentDocument.body.textContent = 'written'; "
                "document.title = 'filled'"), shows="filled", sound=False),
            Case("a srcdoc frame navigating off the list", link(listed.url("/srcdoc-away")), shows="srcdoc-away",
                 settle=1.5),
            Case("a link to the top written into an about:blank frame", button(
                "const frame = document.createElement('iframe'); frame.src = 'about:blank#w'; "
                f"document.body.append(frame); frame.contentDocument.write('<a id=l href={off} target=_top>x</a>'); "
                "frame.contentDocument.getElementById('l').click()"), settle=1.5),
            Case("a page prefetched off the list", button(
                f"const l = document.createElement('link'); l.rel = 'prefetch'; l.href = '{off}'; "
                "document.head.append(l)"), settle=1.5),
            # The page itself sent to the addresses of such frames: nothing to show, and no page
            # off the list stays.
            Case("link to about:srcdoc", link("about:srcdoc"), settle=1.5),
            Case("link to about:blank with a fragment", link("about:blank#x"), settle=1.5),
            Case("a script link's address keeps its letter case",
                 link(f"javascript:window.open('{listed.url('/Mixed/Case')}')"), shows="Mixed", sound=False),
        ]
        # A script link inside a frame the page writes meets the guard as one in the page does.
        # The press is reported from inside the frame, which the row's own report cannot see.
        row = len(cases)
        frame_link = (f"<a href=&quot;javascript:void(navigator.sendBeacon('/ran'));'{off}'&quot; "
                      f"onpointerdown=&quot;navigator.sendBeacon('/pressed/{row}')&quot; "
                      "style='display:block;height:100px;background:#ccc'>x</a>")
        cases.append(Case("script link in a srcdoc frame never runs",
                          f'<iframe style="border:0" srcdoc="<body style=margin:0>{frame_link}"></iframe>',
                          sound=True))
        self.start([case.row for case in cases])
        self.run_cases(cases)
        self.assertIn("/Mixed/Case", listed.requests)
        self.assertNotIn("/ran", listed.requests)


if __name__ == "__main__":
    unittest.main()
