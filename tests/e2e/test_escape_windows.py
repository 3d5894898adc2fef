"""Escapes by new windows on the real program: target=_blank, window.open (once and in a loop),
forms into a new window, popups that redirect, are written into or move their opener, and links
opened into a new window with the mouse. No second window may ever appear, nothing off the list
may be asked for, and a popup on the list only replaces the current page."""

import unittest

from wayfend_e2e import Case, EscapeTestCase, row_point, xdotool


def link(href, extra=""):
    return f'<a href="{href}" {extra}>link</a>'


def button(script):
    return f'<button onclick="{script}">script</button>'


# How many windows a page asks for in one go; far more than the hidden views the program keeps.
BURST = 100


class NewWindows(EscapeTestCase):
    def test_new_windows_never_open_and_never_reach_a_site_off_the_list(self):
        off = self.unlisted.url("/x")
        listed = self.listed
        listed.page("/popup", "<title>popup</title>listed popup")
        listed.page("/loop", "<title>loop</title>listed popup")
        listed.page("/pop302", "", status=302, headers={"Location": off})
        listed.page("/mover", f"<title>mover</title><script>opener.location.href = '{off}'</script>")
        burst_off = f"for (let i = 0; i < {BURST}; i++) window.open('{off}?' + i)"
        burst_listed = f"for (let i = 0; i < {BURST}; i++) window.open('{listed.url('/loop')}?' + i)"
        cases = [
            Case("target=_blank off the list", link(off, 'target="_blank"'), sound=False),
            Case("named new window off the list", link(self.third.url("/x"), 'target="elsewhere"'), sound=False),
            Case("window.open off the list", button(f"window.open('{off}')"), sound=False),
            Case("window.open of a download", button(f"window.open('{listed.url('/setup.exe')}')"), sound=True),
            Case("form POST into a new window", f'<form method="post" action="{off}" target="_blank">'
                 "<button>send</button></form>", sound=False),
            Case("popup redirected off the list", button(f"window.open('{listed.url('/pop302')}')"), sound=False),
            Case("popup sent off the list after it opened", button(
                f"const w = window.open('about:blank'); setTimeout(() => w.location.href = '{off}', 100)")),
            Case("popup written into", button(
                f"const w = window.open(''); w.document.write('<title>{self.ESCAPED}</title>written')")),
            Case("popup of data:", button(f"window.open('data:text/html,<title>{self.ESCAPED}</title>')")),
            Case("popup of a script", button(
                f"window.open(&quot;javascript:void(navigator.sendBeacon('{listed.url('/popup-script-ran')}'))&quot;)")),
            Case("popup of a script moving its opener", button(
                f"window.open(&quot;javascript:opener.location.href='{off}'&quot;)")),
            # The popup's page is on the list and is shown; its move of the opener is refused.
            Case("popup that moves its opener", button(f"window.open('{listed.url('/mover')}')"), shows="mover",
                 settle=2),
            Case("windows in a loop, off the list", button(burst_off), settle=2),
            Case("windows in a loop, on the list", button(burst_listed), shows="loop", settle=3),
            Case("target=_blank on the list", link(listed.url("/popup"), 'target="_blank"'), shows="popup",
                 sound=False),
            Case("window.open on the list", button(f"window.open('{listed.url('/popup')}')"), shows="popup",
                 sound=False),
        ]
        self.start([case.row for case in cases])
        # A page gets a few new windows only, until a page is shown again: each case on a start
        # page of its own.
        self.run_cases(cases, fresh_page=True)
        self.assertNotIn("/setup.exe", listed.requests)
        self.assertNotIn("/popup-script-ran", listed.requests)
        self.assertIn("/pop302", listed.requests)
        # A burst gets a few hidden views at most: each loads its page once, and the page shown
        # once more.
        loads = [path for path in listed.requests if path.startswith("/loop")]
        self.assertGreater(len(loads), 0)
        self.assertLess(len(loads), BURST // 3)

    def test_what_a_page_writes_into_an_empty_window_reaches_no_site_off_the_list(self):
        # The empty window is admitted as the blank page; everything written into it that would
        # load something is judged in the hidden view that holds it.
        off = self.unlisted.url("/x")
        written = {
            "a meta refresh": f'<meta http-equiv=refresh content=&quot;0;url={off}&quot;>',
            "a frame": f"<iframe src={off}></iframe>",
            "a script that moves its opener": f"<script>opener.location=&quot;{off}&quot;</scr'+'ipt>",
        }
        cases = [Case(f"an empty window holding {what}", button(
            f"const w = window.open(); w.document.write('{html}'); w.document.close()"))
            for what, html in written.items()]
        cases += [
            Case("a form written into an empty window and sent", button(
                f"const w = window.open(); w.document.write('<form id=f action={off}></form>'); "
                "w.document.close(); w.document.getElementById('f').submit()")),
            Case("an empty window with a fragment sent off the list", button(
                f"const w = window.open('about:blank#x'); setTimeout(() => w.location = '{off}', 100)")),
        ]
        self.start([case.row for case in cases])
        self.run_cases(cases, fresh_page=True)

    def test_links_opened_into_a_new_window_with_the_mouse_stay_on_the_list(self):
        off = self.unlisted.url("/x")
        rows = [link(off), link(self.third.url("/x"), 'target="_blank"'),
                link(f"javascript:window.open('{off}')")]
        self.start(rows)
        gestures = [("middle click", [], 2), ("shift click", ["shift"], 1), ("control click", ["ctrl"], 1)]
        for row in range(len(rows)):
            for name, modifiers, button_number in gestures:
                with self.subTest(row=row, gesture=name):
                    for site in self.off_list_sites():
                        site.forget()
                    x, y = row_point(row)
                    xdotool("mousemove", "--window", self.browser.window, str(x), str(y))
                    for key in modifiers:
                        xdotool("keydown", key)
                    xdotool("click", str(button_number))
                    for key in modifiers:
                        xdotool("keyup", key)
                    # The first row's link off the list, clicked after the gesture, is refused
                    # once the program has handled the gesture.
                    self.click_refused_row(0, name)
                    self.assertEqual(self.browser.caption(), "Wayfend: start")
                    self.assert_off_list_untouched(name)
                    self.assert_no_new_windows(name)
        self.assertTrue(self.browser.alive())


if __name__ == "__main__":
    unittest.main()
