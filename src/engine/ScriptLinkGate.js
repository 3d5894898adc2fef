// The script-link gate, run in a script world of the program's own at the start of every
// document in every frame. A click on a javascript: link is stopped before the page sees it
// and the link is put to the program, which answers "run" or "refuse"; on "run" the gate
// activates the link once more and lets it go.
(() => {
    const gate = window.webkit.messageHandlers.wayfendScriptLink;
    const approved = new WeakSet();
    const scriptUrl = /^[\u0000-\u0020]*javascript:/i;
    window.addEventListener("click", (event) => {
        const target = event.target instanceof Element ? event.target : null;
        const link = target ? target.closest("a[href], area[href]") : null;
        if (!link || !scriptUrl.test(link.getAttribute("href") || ""))
            return;
        if (approved.has(link)) {
            approved.delete(link);
            return;
        }
        event.preventDefault();
        event.stopImmediatePropagation();
        gate.postMessage(String(link.href)).then((answer) => {
            if (answer === "run") {
                approved.add(link);
                link.click();
            }
        });
    }, true);
})();
