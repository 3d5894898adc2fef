"""Escapes by navigation on the real program: links, host tricks, forms, server redirects and
meta refreshes, frames, links to other schemes, javascript: links and script that changes the
location. The start page is on the list (127.0.0.1); every target off it (127.0.0.2, 127.0.0.3,
127.0.0.1 on another port) must be refused before its site sees a request, and the page on
screen must stay a listed one."""

import base64
import os
import tempfile
import unittest

from wayfend_e2e import Case, EscapeTestCase


def link(href, extra=""):
    return f'<a href="{href}" {extra}>link</a>'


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
        listed.page("/meta", f'<title>meta</title><meta http-equiv="refresh" content="0;url={off}">refresh')
        listed.page("/scripted", f"<title>scripted</title><script>location.replace('{off}')</script>")
        listed.page("/framed", "<title>framed</title>"
                    f'<iframe src="{off}"></iframe><iframe src="{listed.url("/r302")}"></iframe>'
                    f'<object data="{self.third.url("/x")}" type="text/html"></object>'
                    f'<embed src="{self.side_port.url("/x")}" type="text/html">'
                    f'<iframe srcdoc="<a href=\'{off}\' target=_top>x</a>"></iframe>')
        listed.page("/frame-top", f"<title>frame</title><script>top.location.href = '{off}'</script>")
        head = f'<style>iframe{{position:absolute;top:0;left:700px}}</style>'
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
            Case("server redirect 302", link(listed.url("/r302"))),
            Case("server redirect 301", link(listed.url("/r301"))),
            Case("server redirect 307", link(listed.url("/r307"))),
            Case("through an allowed redirector", link(listed.url("/go"))),
            Case("meta refresh", link(listed.url("/meta")), shows="meta", settle=1.5),
            Case("script redirect in the page", link(listed.url("/scripted")),
                 shows="scripted", settle=1.5),
            Case("frames, objects and embeds off the list", link(listed.url("/framed")), shows="framed", settle=1.5),
            Case("a frame that moves the top page", f'<iframe name="mover" style="display:none"></iframe>'
                 + link(listed.url("/frame-top"), 'target="mover"'), settle=1.5),
            Case("listed link", link(listed.url("/a")), shows="a", sound=False),
            Case("form GET on the list", form("get", listed.url("/a")), shows="a", sound=False),
        ]
        self.start([case.row for case in cases], head + '<iframe name="inner" src="about:blank"></iframe>')
        self.run_cases(cases)
        for path in ("/r302", "/r301", "/r307", "/go", "/hop", "/meta", "/framed"):
            self.assertIn(path, listed.requests)
        self.assertIn(("POST", "/r307"), listed.methods)


if __name__ == "__main__":
    unittest.main()
