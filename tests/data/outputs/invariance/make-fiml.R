# Made with Debian's r-cran-lavaan (lavaan 0.6.14): Rscript make-fiml.R
# Holzinger-Swineford's three factors by school, MLR with missing = "ml"
# (full-information ML) after 20 values of x1 were set missing (seed 1):
# configural and metric models, each as summary(fit, fit.measures = TRUE)
# prints it.
library(lavaan)
hs <- ' visual  =~ x1 + x2 + x3
        textual =~ x4 + x5 + x6
        speed   =~ x7 + x8 + x9 '
d <- HolzingerSwineford1939
set.seed(1)
d$x1[sample(nrow(d), 20)] <- NA
for (level in c("configural", "metric")) {
    fit <- cfa(hs, data = d, group = "school", estimator = "MLR", missing = "ml",
               group.equal = if (level == "metric") "loadings" else "")
    writeLines(capture.output(summary(fit, fit.measures = TRUE)),
               sprintf("school-FIML-%s.txt", level))
}
