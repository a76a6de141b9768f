// The page's saved progress: the files of a folder of the game's virtual file system, one
// localStorage key each.
"use strict";

const BakeStorage = (() => {
  // A file is kept as its text when its bytes are UTF-8, so what a grown-up sees in the browser's
  // storage is the file; other bytes are kept one character per byte (U+0000 to U+00FF), which
  // is also how the page always kept files before. A stored value is read back by what it holds:
  // one that starts with `textMark` is UTF-8 text after the mark; any other holding a character
  // above U+00FF is text (no byte-per-character value has one); the rest are a character per
  // byte, which is also what plain ASCII text is. Text with characters from U+0080 to U+00FF only
  // would read as bytes, so it gets the mark (a noncharacter, never part of real text).
  const textMark = "\uFDD0";
  const strictUtf8 = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
  function binary(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return s;
  }
  function storedValue(bytes) {
    let text;
    try {
      text = strictUtf8.decode(bytes);
    } catch (e) {
      return binary(bytes);
    }
    if (/^[\0-\x7f]*$/.test(text)) return text;
    if (/[^\0-\xff]/.test(text) && !text.startsWith(textMark)) return text;
    return textMark + text;
  }
  function storedBytes(value) {
    if (value.startsWith(textMark)) return new TextEncoder().encode(value.slice(textMark.length));
    if (/[^\0-\xff]/.test(value)) return new TextEncoder().encode(value);
    const bytes = new Uint8Array(value.length);
    for (let j = 0; j < value.length; j++) bytes[j] = value.charCodeAt(j);
    return bytes;
  }

  // Where the browser blocks the page's storage (site data turned off: localStorage throws), the
  // game plays on with its progress in memory, and says so once.
  let storageBlocked = false;
  function blockStorage(e) {
    if (storageBlocked) return;
    storageBlocked = true;
    console.error(`[error] saved progress: the browser does not let the page keep anything ` +
                  `(${e && e.name ? e.name : e}); progress is kept only until the page closes`);
  }

  // Copies of unreadable files the settings store moved aside ("NAME.unreadable-N") are kept
  // while they fit: the settings the game reads are written first, and a copy that does not fit
  // next to them is kept in part (its first `keptPart` bytes), or not at all, so it never stops
  // real progress from being kept.
  const keptPart = 64 * 1024;
  const shortened = new Set(); // copies told about (once each)
  function isAside(name) {
    return /\.unreadable-\d+$/.test(name);
  }
  function tryStore(key, value) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }
  function keepAside(key, name, bytes) {
    if (tryStore(key, storedValue(bytes))) return;
    const part = bytes.length > keptPart && tryStore(key, storedValue(bytes.subarray(0, keptPart)));
    if (!part) localStorage.removeItem(key);
    if (shortened.has(name)) return;
    shortened.add(name);
    console.error(`[error] saved progress: the copy ${name} of an unreadable file (${bytes.length} ` +
                  `bytes) does not fit in the browser's storage; ` +
                  (part ? `only its first ${keptPart} bytes are kept` : `it is not kept`));
  }
  let keeping = [];


  return {
    restoreFolder(fs, prefix, folder) {
      const lead = prefix + "/";
      let files = [];
      try {
        for (let i = 0; i < localStorage.length; i++) {
          const key = localStorage.key(i);
          if (!key || !key.startsWith(lead)) continue;
          const name = key.slice(lead.length);
          if (!name || name.includes("/")) continue;
          files.push([name, storedBytes(localStorage.getItem(key) || "")]);
        }
      } catch (e) {
        blockStorage(e);
        files = [];
      }
      for (const [name, bytes] of files) fs.writeFile(folder + "/" + name, bytes);
    },
    keepBegin() { keeping = []; },
    keepFile(name, bytes) { keeping.push([name, bytes]); },
    keepEnd(prefix) {
      if (storageBlocked) return true; // told once; progress stays in memory
      const lead = prefix + "/";
      try {
        const names = new Set(keeping.map(([n]) => n));
        const stale = [];
        for (let i = 0; i < localStorage.length; i++) {
          const key = localStorage.key(i);
          if (key && key.startsWith(lead) && !names.has(key.slice(lead.length))) stale.push(key);
        }
        const real = keeping.filter(([n]) => !isAside(n));
        const aside = keeping.filter(([n]) => isAside(n));
        // What is no longer a file, then the real settings, making room from the copies
        // if need be; the copies last, in what room is left.
        for (const key of stale) localStorage.removeItem(key);
        for (const [name, bytes] of real) {
          const value = storedValue(bytes);
          if (tryStore(lead + name, value)) continue;
          for (const [n] of aside) localStorage.removeItem(lead + n);
          localStorage.setItem(lead + name, value);
        }
        for (const [name, bytes] of aside) keepAside(lead + name, name, bytes);
        const settings = real.find(([n]) => n === "settings.json");
        if (settings && typeof BakeApp !== "undefined")
          BakeApp.progressKept(new TextDecoder().decode(settings[1]));
        return true;
      } catch (e) {
        if (e && e.name === "SecurityError") {
          blockStorage(e);
          return true;
        }
        return false;
      }
    },
  };
})();
