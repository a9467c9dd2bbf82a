var dovfind = (function () {
  "use strict";
  var SHOWN = 500, NEWEST = 100;
  var dirs = [], glyphs = "", hrefs = [];
  var total = 0, ready = false;
  // Per file: its directory, where its record, name, description and link field start and
  // where it ends in the directory's text, its day (-1 undated) and its link (-1 none).
  // Each directory also keeps its names, folded, one a line, for names with wildcards; a
  // file's name starts at fileNameAt in them.
  var fileDir, fileStart, fileName, fileDesc, fileEnd, fileDay, fileLink, byDay, dirFirst;
  var fileNameAt, fileLinkAt;
  var folds = {};
  document.getElementById("count").textContent = "Loading the file list...";

  function foldChar(c) {
    var f = folds[c];
    if (f === undefined) {
      var d = c.normalize("NFD");
      f = d.length > 1 && /^[\u0300-\u036f]+$/.test(d.slice(1)) ? d.charAt(0) : c;
      folds[c] = f;
    }
    return f;
  }
  // Lower case, accents dropped, one character for one, so positions stay.
  function fold(text) {
    text = text.toLowerCase();
    return /[^\x00-\x7f]/.test(text) ? text.replace(/[^\x00-\x7f]/g, foldChar) : text;
  }
  function unescapeField(text) {
    return text.indexOf("\x1f") < 0 ? text : text.replace(/\x1f([pu])/g, function (m, c) {
      return c === "p" ? "|" : "\x1f";
    });
  }

  function index() {
    fileDir = new Int32Array(total); fileStart = new Int32Array(total);
    fileName = new Int32Array(total); fileDesc = new Int32Array(total);
    fileEnd = new Int32Array(total); fileDay = new Int32Array(total);
    fileLink = new Int32Array(total); dirFirst = new Int32Array(dirs.length + 1);
    fileNameAt = new Int32Array(total + 1); fileLinkAt = new Int32Array(total);
    var f = 0, namesLength = 0;
    for (var d = 0; d < dirs.length; d++) {
      var dir = dirs[d], text = dir.text, at = 0, day = -1, link = -1;
      dirFirst[d] = f;
      while (at < text.length && f < total) {
        var size = text.indexOf("|", at), date = text.indexOf("|", size + 1);
        var days = text.indexOf("|", date + 1), name = text.indexOf("|", days + 1);
        var desc = text.indexOf("|", name + 1), links = text.indexOf("|", desc + 1);
        var dayField = text.substring(date + 1, days), linkField = text.substring(desc + 1, links);
        if (dayField === "-") day = -1; else if (dayField !== "") day = parseInt(dayField, 36);
        if (linkField === "-") link = -1;
        else if (linkField.charAt(0) === "+") { link = hrefs.length; hrefs.push(unescapeField(linkField.slice(1))); }
        else if (linkField !== "") link = +linkField;
        fileDir[f] = d; fileStart[f] = at; fileName[f] = days + 1; fileDesc[f] = name + 1;
        fileLinkAt[f] = desc + 1; fileEnd[f] = links + 1; fileDay[f] = day; fileLink[f] = link;
        f++;
        at = links + 1;
      }
      dir.folded = fold(text);
      var names = [];
      for (var n = dirFirst[d]; n < f; n++) {
        fileNameAt[n] = namesLength;
        namesLength += fileDesc[n] - fileName[n];
        names.push(dir.folded.substring(fileName[n], fileDesc[n] - 1));
      }
      namesLength = 0;
      dir.names = names.join("\n");
    }
    total = f;
    dirFirst[dirs.length] = f;
    // Newest first, by counting: the days span a few tens of thousands.
    var least = Infinity, most = -Infinity, i;
    for (i = 0; i < total; i++) if (fileDay[i] >= 0) { least = Math.min(least, fileDay[i]); most = Math.max(most, fileDay[i]); }
    var dated = 0;
    if (most >= least) {
      var counts = new Int32Array(most - least + 2);
      for (i = 0; i < total; i++) if (fileDay[i] >= 0) { counts[most - fileDay[i] + 1]++; dated++; }
      for (i = 1; i < counts.length; i++) counts[i] += counts[i - 1];
      byDay = new Int32Array(dated);
      for (i = 0; i < total; i++) if (fileDay[i] >= 0) byDay[counts[most - fileDay[i]]++] = i;
    } else {
      byDay = new Int32Array(0);
    }
  }

  // The files (a Uint8Array of marks) whose name or description holds `word`.
  function wordHits(word, marks, pass) {
    for (var d = 0; d < dirs.length; d++) {
      var text = dirs[d].folded, f = dirFirst[d], last = dirFirst[d + 1], at = text.indexOf(word);
      while (at >= 0 && f < last) {
        while (f < last && fileEnd[f] <= at) f++;
        if (f >= last) break;
        var end = at + word.length;
        if (at < fileName[f]) { at = text.indexOf(word, fileName[f]); continue; }
        if (at >= fileLinkAt[f]) { at = text.indexOf(word, fileEnd[f]); continue; }
        var inName = end < fileDesc[f], inDesc = at >= fileDesc[f] && end < fileLinkAt[f];
        if (inName || inDesc) {
          if (marks[f] === pass) marks[f] = pass + 1;
          at = text.indexOf(word, fileEnd[f]);
        } else {
          at = text.indexOf(word, at + 1);
        }
      }
    }
  }

  function partPattern(part, last) {
    var out = "";
    for (var i = 0; i < part.length; i++) {
      var c = part.charAt(i);
      if (c === "*") out += "[^\\n]*";
      else if (c === "?") out += /^[?*]*$/.test(part.slice(i)) ? "[^\\n]?" : "[^\\n]";
      else out += c.replace(/[\\^$.|+()[\]{}]/g, "\\$&");
    }
    return out;
  }
  // A name with * and ? as DOS reads it: with a dot, the part before the last dot and the
  // extension are matched each on its own, a ? at a part's end also matching nothing.
  function namePattern(word) {
    var dot = word.lastIndexOf("."), source;
    if (dot < 0) {
      source = partPattern(word);
    } else {
      var ext = word.slice(dot + 1);
      source = partPattern(word.slice(0, dot)) +
        (/^[?*]*$/.test(ext) ? "(?:\\.[^.\\n]*)?" : "\\." + partPattern(ext));
    }
    return new RegExp("^(?:" + source + ")$", "gm");
  }
  function nameHits(word, marks, pass) {
    var pattern = namePattern(word), match;
    for (var d = 0; d < dirs.length; d++) {
      var f = dirFirst[d], last = dirFirst[d + 1] - 1;
      pattern.lastIndex = 0;
      while ((match = pattern.exec(dirs[d].names)) !== null) {
        while (f < last && fileNameAt[f + 1] <= match.index) f++;
        if (marks[f] === pass) marks[f] = pass + 1;
        pattern.lastIndex = match.index + match[0].length + 1;
      }
    }
  }

  function dayOf(since) {
    var m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(since);
    return m ? Math.floor(Date.UTC(+m[1], +m[2] - 1, +m[3]) / 86400000) : null;
  }

  // The files found, in the order they are shown.
  function find(query, since) {
    var words = fold(query).split(/\s+/).filter(function (w) { return w !== ""; });
    var from = dayOf(since), found = [], i;
    if (words.length === 0 && from === null) return Array.prototype.slice.call(byDay, 0, NEWEST);
    var marks = null;
    if (words.length > 0) {
      marks = new Uint8Array(total);
      words.sort(function (a, b) { return /[*?]/.test(a) - /[*?]/.test(b) || b.length - a.length; });
      for (i = 0; i < words.length; i++) {
        if (/[*?]/.test(words[i])) nameHits(words[i], marks, i); else wordHits(words[i], marks, i);
      }
    }
    var pass = words.length;
    if (from !== null) {
      for (i = 0; i < byDay.length && fileDay[byDay[i]] >= from; i++) {
        if (marks === null || marks[byDay[i]] === pass) found.push(byDay[i]);
      }
    } else {
      for (i = 0; i < total; i++) if (marks[i] === pass) found.push(i);
    }
    return found;
  }

  var PLAIN = /[A-Za-z0-9\-._~!$&'()*+,;=@\/]/;
  function hrefName(name) {
    var out = "";
    for (var i = 0; i < name.length; i++) {
      var c = name.charAt(i), code = c.charCodeAt(0);
      if (code < 128 && PLAIN.test(c)) { out += c; continue; }
      var byte = code < 128 ? code : 128 + glyphs.indexOf(c);
      out += "%" + (byte < 16 ? "0" : "") + byte.toString(16).toUpperCase();
    }
    return out;
  }

  // A day as MM-DD-YY, the form the data leaves out.
  function usualDate(day) {
    var date = new Date(day * 86400000);
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return two(date.getUTCMonth() + 1) + "-" + two(date.getUTCDate()) + "-" +
      two(date.getUTCFullYear() % 100);
  }

  function cell(row, kind, text) {
    var td = row.insertCell(-1);
    td.className = kind;
    if (text !== undefined) td.textContent = text;
    return td;
  }
  function showFile(table, f) {
    var dir = dirs[fileDir[f]], text = dir.text;
    var fields = text.substring(fileStart[f], fileEnd[f] - 1).split("|").map(unescapeField);
    var row = table.insertRow(-1), name = fields[3];
    var nameCell = cell(row, "name");
    if (fileLink[f] >= 0) {
      var a = document.createElement("a");
      a.setAttribute("href", hrefs[fileLink[f]] + hrefName(name));
      a.textContent = name;
      nameCell.appendChild(a);
    } else {
      nameCell.textContent = name;
    }
    cell(row, "size", fields[0]);
    cell(row, "date", fields[1] === "" && fileDay[f] >= 0 ? usualDate(fileDay[f]) : fields[1]);
    cell(row, "desc", fields[4]);
    var dirCell = cell(row, "dir"), page = document.createElement("a");
    page.setAttribute("href", "DERIR" + dir.page + ".HTM");
    page.textContent = dir.description;
    dirCell.appendChild(page);
    var conference = document.createElement("div");
    conference.className = "conf";
    conference.textContent = dir.conference;
    dirCell.appendChild(conference);
  }

  function show(found) {
    var table = document.getElementById("results");
    var body = document.createElement("tbody");
    for (var i = 0; i < found.length && i < SHOWN; i++) showFile(body, found[i]);
    table.replaceChildren(table.firstChild, body);
    document.getElementById("count").textContent = found.length + " files";
    document.getElementById("more").textContent =
      found.length > SHOWN ? (found.length - SHOWN) + " more: narrow the search" : "";
  }

  function search(query, since) {
    var started = performance.now();
    var found = find(query, since);
    show(found);
    api.lastQueryMs = performance.now() - started;
    return found.length;
  }

  function fromAddress() {
    var params = new URLSearchParams(location.search);
    var query = params.get("q") || "", since = params.get("since") || "";
    document.getElementById("q").value = query;
    document.getElementById("since").value = dayOf(since) === null ? "" : since;
    search(query, document.getElementById("since").value);
  }

  function submitted(event) {
    event.preventDefault();
    if (!ready) return;
    var query = document.getElementById("q").value, since = document.getElementById("since").value;
    var address = "?q=" + encodeURIComponent(query) + "&since=" + encodeURIComponent(since);
    try {
      history.pushState(null, "", address);
    } catch (e) {
      location.search = address;
      return;
    }
    search(query, since);
  }

  var api = {
    cp437: function (text) { glyphs = text; },
    d: function (page, description, conference, text) {
      dirs.push({page: page, description: description, conference: conference, text: text});
    },
    done: function (files) {
      total = files;
      index();
      ready = true;
      api.readyMs = performance.now();
      document.getElementById("search").addEventListener("submit", submitted);
      window.addEventListener("popstate", fromAddress);
      fromAddress();
      document.documentElement.setAttribute("data-ready", "yes");
    },
    search: search,
    files: function () { return total; },
    lastQueryMs: 0,
    readyMs: 0
  };
  return api;
})();
