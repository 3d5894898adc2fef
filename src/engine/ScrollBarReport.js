// The scroll bar report, run in the program's own script world in the top document: it tells
// the program how wide the page's vertical scroll bar and how tall its horizontal one are now
// (0 where the page has none), at the document's end and each time the page's layout or the
// window's size changes. The program knows which presses fall on a scroll bar, where the engine
// draws them. The program also asks once the page has loaded, and the answer is the finished
// page's. Asked so, a page left behind is freed at once: a page that had only told of its scroll
// bars was held in the web process after it was left until the engine's garbage collector came,
// some 0.4 MiB for each website chosen in the tree, in a program that may show pages all day.
(() => {
    const report = window.webkit.messageHandlers.wayfendScrollBars;
    let last = "";

    function bars() {
        const viewport = window.visualViewport;
        const root = document.documentElement;
        const width = viewport ? viewport.width * viewport.scale : (root ? root.clientWidth : innerWidth);
        const height = viewport ? viewport.height * viewport.scale : innerHeight;
        return [Math.max(0, Math.round(innerWidth - width)), Math.max(0, Math.round(innerHeight - height))].join(",");
    }

    function measure() {
        const text = bars();
        if (text !== last) {
            last = text;
            report.postMessage(text);
        }
    }

    // The program's question; this world's global, which the page can neither see nor replace.
    window.wayfendScrollBarsNow = () => (last = bars());
    measure();
    addEventListener("resize", measure);
    if (window.visualViewport)
        window.visualViewport.addEventListener("resize", measure);
    // The scroll bars come and go with the page's content.
    if (document.documentElement)
        new ResizeObserver(measure).observe(document.documentElement);
})();
