// The script-link gate, run in a script world of the program's own at the start of every
// document in every frame. A click on a javascript: link is stopped before the page sees it
// and the link is put to the program, which answers "run" or "refuse"; on "run" the gate
// activates the link once more and lets it go.
(() => {
    const gate = window.webkit.messageHandlers.wayfendScriptLink;
    const approved = new WeakSet();
    const xlinkNamespace = "http://www.w3.org/1999/xlink";

    // Where a link goes, parsed as the engine parses it: the parser drops the blanks, tabs and
    // line breaks that a page may hide in "javascript:". HTML and SVG links alike, SVG ones
    // also by their older xlink:href.
    function addressOf(link) {
        const written = link.getAttribute("href") ?? link.getAttributeNS(xlinkNamespace, "href");
        if (written === null)
            return "";
        try {
            return new URL(written, document.baseURI).href;
        } catch {
            return "";  // an address the engine cannot parse goes nowhere
        }
    }

    // A link is an a or area element with an address: the one a click activates is the nearest.
    function isLink(node) {
        return node instanceof Element && node.matches("a, area")
            && (node.hasAttribute("href") || node.hasAttributeNS(xlinkNamespace, "href"));
    }

    function activate(link) {
        if (typeof link.click === "function")
            link.click();
        else
            link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    }

    window.addEventListener("click", (event) => {
        // The path, not the target: a link inside a shadow tree is reported at its host.
        const link = event.composedPath().find(isLink);
        const address = link ? addressOf(link) : "";
        if (!/^javascript:/i.test(address))
            return;
        if (approved.has(link)) {
            approved.delete(link);
            return;
        }
        event.preventDefault();
        event.stopImmediatePropagation();
        gate.postMessage(address).then((answer) => {
            if (answer === "run") {
                approved.add(link);
                activate(link);
            }
        });
    }, true);
})();
