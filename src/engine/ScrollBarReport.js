// The scroll bar report, run in the program's own script world in the top document: it tells
// the program how wide the page's vertical scroll bar and how tall its horizontal one are now
// (0 where the page has none), each time the page's layout or the window's size changes. The
// program then knows which presses fall on a scroll bar, where the engine draws them.
(() => {
    const report = window.webkit.messageHandlers.wayfendScrollBars;
    let last = "";

    function measure() {
        const viewport = window.visualViewport;
        const root = document.documentElement;
        const width = viewport ? viewport.width * viewport.scale : (root ? root.clientWidth : innerWidth);
        const height = viewport ? viewport.height * viewport.scale : innerHeight;
        const bars = [Math.max(0, Math.round(innerWidth - width)), Math.max(0, Math.round(innerHeight - height))];
        const text = bars.join(",");
        if (text !== last) {
            last = text;
            report.postMessage(text);
        }
    }

    measure();
    addEventListener("resize", measure);
    addEventListener("load", measure);
    if (window.visualViewport)
        window.visualViewport.addEventListener("resize", measure);
    // The scroll bars come and go with the page's content.
    if (document.documentElement)
        new ResizeObserver(measure).observe(document.documentElement);
})();
