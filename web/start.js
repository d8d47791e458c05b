// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the program in the page: shows how much of it has come while it loads, says in one
// sentence why when this browser cannot run it, and has it kept for a start with no network.
'use strict';

(() => {
    const script = document.currentScript;
    const loading = document.getElementById('loading');
    const progress = document.getElementById('progress');
    const failure = document.getElementById('failure');
    const screen = document.getElementById('screen');

    const sentences = {
        browser: 'Этот браузер не может запустить «Клавиатуру»: откройте страницу в новой версии '
            + 'Chrome, Edge, Firefox или Safari.',
        memory: 'Браузеру не хватило памяти для «Клавиатуры»: закройте другие вкладки и откройте '
            + 'страницу снова.',
        network: '«Клавиатура» не загрузилась: проверьте сеть и откройте страницу снова.',
        stopped: '«Клавиатура» остановилась из-за ошибки: откройте страницу снова.',
    };
    let failed = false;
    const fail = (why, detail) => {
        if (failed)
            return;
        failed = true;
        if (detail)
            console.error('klaviatura:', detail);
        loading.hidden = true;
        screen.hidden = true;
        failure.textContent = sentences[why];
        failure.hidden = false;
    };
    const whyFor = error => {
        const text = String(error && (error.message || error));
        if (error instanceof RangeError || /memory|Out of memory|Cannot enlarge/i.test(text))
            return 'memory';
        if (error instanceof TypeError && /fetch|network/i.test(text))
            return 'network';
        return 'stopped';
    };

    // WebAssembly with streaming compilation, BigInt between it and JavaScript, and the other
    // things Qt's code asks of a browser from 2021 on.
    const capable = typeof WebAssembly === 'object'
        && typeof WebAssembly.compileStreaming === 'function'
        && typeof BigInt64Array === 'function'
        && typeof ResizeObserver === 'function'
        && typeof structuredClone === 'function';
    if (!capable) {
        fail('browser');
        return;
    }

    // The focus waits on the progress bar until the program takes it: a screen reader reads out
    // how far the loading is, rather than the page from its top (Orca does that for a page whose
    // focus is on nothing when it has loaded, and takes the focus along as it reads, away from
    // the window that comes up meanwhile).
    progress.focus();

    // The program itself, compiled as it comes, counted on the way for the progress bar.
    const wasmSize = Number(script.dataset.wasmSize) || 0;
    const module = fetch('klaviatura.wasm').then(response => {
        if (!response.ok)
            throw new TypeError(`fetch klaviatura.wasm: ${response.status}`);
        let received = 0;
        const counted = response.body.pipeThrough(new TransformStream({
            transform(chunk, controller) {
                received += chunk.byteLength;
                if (wasmSize > 0)
                    progress.value = Math.min(received / wasmSize, 1);
                controller.enqueue(chunk);
            },
        }));
        return WebAssembly.compileStreaming(
            new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }));
    });

    // A copy of the files for the next start, when the network may be down. Asked for once the
    // program runs, when the browser holds every file already: the server only confirms them.
    const keepForOffline = () => {
        if ('serviceWorker' in navigator && window.isSecureContext)
            navigator.serviceWorker.register('sw.js').catch(error => console.warn('klaviatura:', error));
    };

    const loadScript = source => new Promise((resolve, reject) => {
        const element = document.createElement('script');
        element.src = source;
        element.onload = resolve;
        element.onerror = () => reject(new TypeError(`fetch ${source}: network`));
        document.body.appendChild(element);
    });

    const start = async () => {
        await Promise.all([loadScript('qtloader.js'), loadScript('klaviatura.js')]);
        await qtLoad({
            qt: {
                module,
                entryFunction: window.klaviatura_entry,
                containerElements: [screen],
                // Only the faces the program carries: no prompt for the computer's own.
                localFonts: { familiesCollection: 'NoFontFamilies' },
                onLoaded: () => {
                    loading.hidden = true;
                    keepForOffline();
                },
                onExit: exit => {
                    if (exit.crashed)
                        fail(whyFor(exit.text), exit.text);
                },
            },
        });
    };
    start().catch(error => fail(whyFor(error), error));
})();
